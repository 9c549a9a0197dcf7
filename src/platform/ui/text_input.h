#pragma once
/// Typed and input-method text for the UI, as the window's input layer reports it.

#include <string_view>

namespace sl {

/// Hands text to the current event system: committed text is typed into the widget being edited,
/// `composing` text is shown at its caret until the input method commits or drops it.
void ReceiveText(std::string_view text, bool composing);

}  // namespace sl
