/*
 * Pointer clicks, submits and the Press operation share one interactable check.
 */
#include "platform/ui/button.h"

namespace sl {

void Button::Press() {
    if (IsInteractable()) OnClick.Invoke();
}

}  // namespace sl
