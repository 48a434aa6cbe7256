#pragma once
// What a conversion asks of the user interface, through the document's
// services: the key-down poll of the sheet output (one pending key press
// taken from the window system's queue, as the frame's Esc poll takes it),
// the progress text in the status bar's message pane and the Yes/No
// question. Without services the conversion's own defaults stay: no key,
// no text shown, No.

#include "convert/conversion.h"
#include "platform/ui_services.h"

namespace doc {

void connectConversionUi(convert::Conversion& c, platform::UiServices* ui);

}  // namespace doc
