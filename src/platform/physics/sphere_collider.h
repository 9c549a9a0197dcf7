#pragma once
/// A sphere collider; its radius follows the object's largest axis scale.

#include "platform/physics/collider.h"

namespace sl {

class SphereCollider final : public Collider {
public:
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    static void Describe(TypeInfo<SphereCollider>& type);

protected:
    void BuildShape(const glm::dmat4& world, detail::WorldShape& out) const override;

private:
    Vec3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace sl
