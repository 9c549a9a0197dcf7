#pragma once
/// Animator setters that first check that the parameter exists, so a controller without it is
/// left alone without a warning.

#include <string_view>

#include "platform/animation/animator_controller.h"

namespace sl {

class Animator;

class ExtensionMethods {
public:
    /// The animator's parameter list, fetched anew, holds `name` with exactly this type.
    static bool HasParameterOfType(const Animator* animator, std::string_view name, ParameterType type);
};

class QvAnimator {
public:
    static void UpdateAnimatorBool(Animator* animator, std::string_view name, bool value);
    static void UpdateAnimatorFloat(Animator* animator, std::string_view name, float value);
};

}  // namespace sl
