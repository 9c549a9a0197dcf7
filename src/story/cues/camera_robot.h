#pragma once
/// An in-world camera robot: starts at a placeholder, waits, then runs along its path mover with
/// the animator's "Move" and its moving effects while it is moving; the main camera's near clip is
/// pulled in for the first seconds so the robot passing close by is not cut.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Animator;
class Camera;
class PathMovement;
class SceneObject;
template <class T>
class TypeInfo;

class CameraRobot final : public Component {
public:
    /// The main camera's near clip while the robot is close.
    static constexpr float kNearClip = 0.01f;
    /// Seconds the near clip stays pulled in.
    static constexpr float kNearClipSeconds = 3;

    Ref<SceneObject> CameraPlaceholder;
    float MoveDelay = 1;
    std::vector<Ref<SceneObject>> MoveVfxs;

    static void Describe(TypeInfo<CameraRobot>& type);

    void Idle();
    void Move();

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void ShowVfxs(bool shown) const;
    void RestoreNearClip();
    Routine StartMoving();
    Routine RestoreNearClipLater();

    Ref<PathMovement> path_;
    Ref<Animator> animator_;
    Ref<Camera> nearClipCamera_;
    float savedNearClip_ = 0.1f;
};

}  // namespace sl
