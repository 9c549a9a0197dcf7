#pragma once
/// The OpenGL ES drawer of the UI's draw list, drawn over what the cameras drew.

#include <memory>

#include "platform/ui/ui_system.h"

namespace sl {

/// Needs the window's GL context current whenever it draws.
std::unique_ptr<UiDrawer> MakeGlUiDrawer();

}  // namespace sl
