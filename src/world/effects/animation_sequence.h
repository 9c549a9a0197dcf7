#pragma once
/// Sets animator parameters at set delays after it is enabled. Each entry waits on the game
/// manager, so entries already waiting still fire after the component is disabled.

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Animator;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<AnimatorControllerParameterType> {
    static constexpr std::pair<std::string_view, AnimatorControllerParameterType> kNames[] = {
        {"Float", AnimatorControllerParameterType::Float},
        {"Int", AnimatorControllerParameterType::Int},
        {"Bool", AnimatorControllerParameterType::Bool},
        {"Trigger", AnimatorControllerParameterType::Trigger}};
};

class AnimationSequence final : public Component {
public:
    /// One timed parameter change.
    struct ASequence {
        /// Seconds of game time after enabling.
        float delay = 0;
        AnimatorControllerParameterType parameterType = AnimatorControllerParameterType::Bool;
        std::string parameterName;
        float paramterValue = 0;

        static void Describe(StructInfo<ASequence>& s) {
            s.Field("delay", &ASequence::delay)
                .Field("parameterType", &ASequence::parameterType)
                .Field("parameterName", &ASequence::parameterName)
                .Field("paramterValue", &ASequence::paramterValue);
        }
    };

    /// The animator on this object when none.
    Ref<Animator> animator;
    std::vector<ASequence> sequence;

    static void Describe(TypeInfo<AnimationSequence>& type);

    /// Sets the entry's parameter on the animator now.
    static void Apply(Animator& animator, const ASequence& entry);

private:
    void OnEnable() override;

    static Routine ApplyLater(Ref<Animator> animator, ASequence entry);
};

}  // namespace sl
