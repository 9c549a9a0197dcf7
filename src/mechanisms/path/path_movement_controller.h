#pragma once
/// Drives one path mover from a control; the mover it drives is not saved as running.
///
/// From its wake the control holds the mover paused. Enabling a solid control, or a walker's
/// proxy entering a trigger control, sends the mover this control's way; disabling it or the
/// proxy leaving runs the stop action. With `flipAllPoints` the control re-aims the mover along
/// its own copy of the points from wherever the object stands.

#include <vector>

#include "platform/math/color.h"
#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class PathMovement;
template <class T>
class TypeInfo;

class PathMovementController : public Component {
public:
    static void Describe(TypeInfo<PathMovementController>& type);

    /// None: the mover on this object.
    Ref<PathMovement> pathMovement;
    /// The stop action pauses the mover.
    bool pauseWhenDisabled = false;
    /// The stop action, when not pausing, reverses the mover.
    bool changeDirWhenDisabled = false;
    /// The direction this control drives: 1 or -1.
    int direction = 1;
    bool flipAllPoints = false;
    Color debugColor{0.0f, 1.0f, 0.0f, 0.2f};

    /// Starts or resumes the mover in this control's direction.
    void Move();
    void Stop();
    /// The mover this control drives, once woken.
    PathMovement* Mover() const { return pathMovement.Get(); }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    std::vector<Vec3> path_;
    bool isTrigger_ = false;
};

}  // namespace sl
