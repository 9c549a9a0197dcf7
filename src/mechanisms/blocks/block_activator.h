#pragma once
/// A volume that frees (or freezes) a block while a walker's proxy stands in it and the camera
/// faces the chosen direction, so a block moves only from the view it was made for.

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class Rigidbody;
template <class T>
class TypeInfo;

class BlockActivator final : public Component {
public:
    /// The camera's forward axis must lie at least this close to `CameraDir`.
    static constexpr float kViewAlignment = 0.9f;

    static void Describe(TypeInfo<BlockActivator>& type);

    Ref<Rigidbody> block;
    /// True frees the block, false freezes it.
    bool Activate = true;
    /// The camera direction it needs; the zero default never matches.
    Vec3 CameraDir{0.0f};

protected:
    void OnTriggerStay(Collider& other) override;
};

}  // namespace sl
