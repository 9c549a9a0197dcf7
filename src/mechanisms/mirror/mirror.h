#pragma once
/// The level's one placeable mirror: its reflecting plane, its own collider and the root of the
/// reflected collider world. Its placement and flipping are worked out elsewhere.

#include "platform/math/plane.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Collider;
class SceneObject;

/// Whether it exists and is active and enabled decides whether mirror-world rules apply at all.
class Mirror : public Component {
public:
    /// The level's mirror, or none.
    static Mirror* Instance();
    /// The live instance when it is active and enabled, else none.
    static Mirror* Active();

    /// Tested with one ray from the camera: a hit means the camera looks through the mirror there.
    Ref<Collider> ColliderMirror;
    /// Root tagged "CollidersMirrored" of the reflected collider world.
    Ref<SceneObject> CollidersMirroredRootGo;

    /// The reflecting plane in world space: the mirror's position, facing along its forward axis.
    Plane MirrorPlane() const;

    bool JustPlaced() const { return justPlaced_; }
    /// Setting it (as setting `JustFlipped`) re-copies the mirrored projection objects.
    void SetJustPlaced(bool placed);
    bool JustFlipped() const { return justFlipped_; }
    void SetJustFlipped(bool flipped);

    static void Describe(TypeInfo<Mirror>& type);

protected:
    void OnWake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool justPlaced_ = false;
    bool justFlipped_ = false;
};

}  // namespace sl
