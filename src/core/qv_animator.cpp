/*
 * Sets animator parameters only after finding one with the same name and type, which turns a call
 * for a missing parameter into a no-op.
 */
#include "core/qv_animator.h"

#include "platform/animation/animator.h"

namespace sl {

bool ExtensionMethods::HasParameterOfType(const Animator* animator, std::string_view name,
                                          ParameterType type) {
    // A null animator counts as having no parameters, so the setters below can dereference the
    // pointer after a true result without their own null check.
    if (!animator) return false;
    for (const AnimatorParameter& parameter : animator->Parameters()) {
        if (parameter.type == type && parameter.name == name) return true;
    }
    return false;
}

void QvAnimator::UpdateAnimatorBool(Animator* animator, std::string_view name, bool value) {
    if (ExtensionMethods::HasParameterOfType(animator, name, ParameterType::Bool))
        animator->SetBool(name, value);
}

void QvAnimator::UpdateAnimatorFloat(Animator* animator, std::string_view name, float value) {
    if (ExtensionMethods::HasParameterOfType(animator, name, ParameterType::Float))
        animator->SetFloat(name, value);
}

}  // namespace sl
