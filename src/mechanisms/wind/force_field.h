#pragma once
/// Pushes one rigid body away from the field's centre on the world X and Z axes, strongest at the
/// centre and falling off linearly to nothing at `Range`, while the body is inside the volume.

#include <string_view>
#include <utility>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

namespace sl {

class Collider;
class Rigidbody;
template <class T>
class TypeInfo;

/// Which axes push: bit 1 X, bit 2 Z.
enum ForceAxis { FA_X = 1, FA_Z = 2, FA_ALL = 3 };

template <>
struct EnumNames<ForceAxis> {
    static constexpr std::pair<std::string_view, ForceAxis> kNames[] = {
        {"FA_X", FA_X}, {"FA_Z", FA_Z}, {"FA_ALL", FA_ALL}};
};

class ForceField : public Component {
public:
    static void Describe(TypeInfo<ForceField>& type);

    Ref<Rigidbody> Target;
    /// x: velocity change per frame at the centre on world X; y: on world Z.
    Vec2 Force{0};
    ForceAxis Axis = FA_ALL;
    /// x: distance on X at which the push reaches 0; y: the same on Z.
    Vec2 Range{0};
    /// Stop the body when it leaves the volume.
    bool StopWhenOutside = true;

    bool InRange() const { return inRange_; }
    /// The push for a body at `offset` from the centre (Y ignored); an axis off or of no range adds nothing.
    Vec3 PushAt(Vec3 offset) const;

protected:
    void OnStart() override;
    void OnStep() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool IsTarget(const Collider& other) const;

    bool inRange_ = false;
    ForceAxis forceAxis_ = FA_ALL;
};

}  // namespace sl
