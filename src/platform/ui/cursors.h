#pragma once
// The panes' mouse cursors (platform/cursor_id.h) as Qt cursors: the
// program's own are 32 by 32 monochrome, drawn from a table of shapes with
// a white rim so that they show on dark and light ground.

#include <QCursor>

namespace platform::ui {

// The cursor of that id; the arrow for an id that names none.
QCursor cursorOf(int id);

}  // namespace platform::ui
