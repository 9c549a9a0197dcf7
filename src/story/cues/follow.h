#pragma once
/// The office camera's follow: holds the camera at a fixed offset from the followed character
/// and, when the character changes, moves it there along a straight line first.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class TypeInfo;

class Follow final : public Component {
public:
    Ref<SceneObject> target;
    Vec3 offset{0, 7.5f, 0};
    /// Seconds of the move to a new target.
    float smoothTimeTransition = 1;

    static void Describe(TypeInfo<Follow>& type);

    /// The object followed right now (none during a move to a new one).
    Ref<SceneObject> Target() const { return following_; }
    /// Follows `t` at once.
    void SetTargetNow(Ref<SceneObject> t);
    /// Moves to `t` first, then follows it and tells it "OnCameraFollowStart"; none stops following.
    void SetTarget(Ref<SceneObject> t);

private:
    void OnWake() override;
    void OnStart() override;
    void OnLateStep() override;
    Routine Transition(Vec3 destination);

    Ref<SceneObject> following_;
    Vec3 positionStart_{0};
};

}  // namespace sl
