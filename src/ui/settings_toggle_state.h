#pragma once
/// What the settings widgets share: showing a stored choice on their toggle, and reaching the
/// rendering settings only once those have applied their own start step.

#include <string_view>

namespace sl {

class RenderingSettings;
class Toggle;

/// Switches `toggle` on exactly when `key` is stored above 0; nothing when it is not stored.
void ShowStoredChoice(Toggle* toggle, std::string_view key);
/// The scene's rendering settings when they have started, else none.
RenderingSettings* StartedRenderingSettings();

}  // namespace sl
