/*
 * Defines the choice of clock and the text name of each choice.
 */
#pragma once

#include <string_view>
#include <utility>

#include "platform/scene/field_codec.h"

namespace sl {

/// Which clock advances an animating component.
enum class AnimationUpdateMode { Normal, UnscaledTime };

template <>
struct EnumNames<AnimationUpdateMode> {
    // A new enumerator needs its own pair here to have a name.
    static constexpr std::pair<std::string_view, AnimationUpdateMode> kNames[] = {
        {"Normal", AnimationUpdateMode::Normal},
        {"UnscaledTime", AnimationUpdateMode::UnscaledTime},
    };
};

}  // namespace sl
