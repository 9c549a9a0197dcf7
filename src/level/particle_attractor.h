#pragma once
/// Pulls the live particles of the particle system on its object toward a target while enabled:
/// each frame every particle moves the fraction speed x frame time of its way there.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class ParticleAttractor : public Component {
public:
    static constexpr float kSpeed = 2.0f;

    static void Describe(TypeInfo<ParticleAttractor>& type);

    Ref<SceneObject> target;
    float speed = kSpeed;

    /// The first attractor in `root` or below it, active or not.
    static ParticleAttractor* FindIn(SceneObject& root);
    /// Switches the pull on toward `to`, or off with no target when `to` is none.
    void PullTo(SceneObject* to);

protected:
    void OnStep() override;
};

}  // namespace sl
