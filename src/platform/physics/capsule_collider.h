#pragma once
/// A capsule collider: a `height` tall rounded cylinder along local axis `direction` (0 x, 1 y, 2 z).

#include "platform/physics/collider.h"

namespace sl {

/// A height below twice the radius leaves a sphere.
class CapsuleCollider final : public Collider {
public:
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    /// Values outside 0 to 2 are clamped.
    void SetDirection(int direction);

    static void Describe(TypeInfo<CapsuleCollider>& type);

protected:
    void BuildShape(const glm::dmat4& world, detail::WorldShape& out) const override;

private:
    Vec3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace sl
