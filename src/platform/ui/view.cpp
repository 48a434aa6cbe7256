#include "platform/ui/view.h"

namespace platform::ui {

View::~View() = default;

}  // namespace platform::ui
