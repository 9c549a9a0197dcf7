#pragma once
/// Clips written by hand in content: Animations/<name>.json (format in docs/level-format.md).

#include <string>
#include <string_view>

#include "platform/animation/animation_clip.h"

namespace sl {

/// Reads a clip from its file text. On any problem logs one error naming `fileLabel` and the
/// track, and gives none.
ClipRef ReadClipText(std::string_view text, const std::string& fileLabel, std::string name);

}  // namespace sl
