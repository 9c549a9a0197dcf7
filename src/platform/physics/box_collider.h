#pragma once
/// A box collider: `center` and `size` in the object's own frame.

#include "platform/physics/collider.h"

namespace sl {

/// Its centre and size may be rewritten every frame; casts and bounds see the change at once.
class BoxCollider final : public Collider {
public:
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);
    /// Where the centre and size lie, so that memory can be asked for them ahead; never read
    /// through.
    const void* ShapeAddress() const { return &center_; }
    static constexpr std::size_t kShapeBytes = 2 * sizeof(Vec3);

    static void Describe(TypeInfo<BoxCollider>& type);

protected:
    void BuildShape(const glm::dmat4& world, detail::WorldShape& out) const override;

private:
    Vec3 center_{0};
    Vec3 size_{1};
};

}  // namespace sl
