#include "platform/ui/view.h"

namespace platform::ui {

void View::OnActivateView(BOOL) {}

}  // namespace platform::ui
