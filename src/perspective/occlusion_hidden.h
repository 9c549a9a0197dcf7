#pragma once
/// An object that fades out while the camera looks along a given axis.

#include <memory>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class Material;

/// The ground rays read `Hidden`: a "Wall" blocks the sight line only while it is shown.
class OcclusionHidden final : public Component {
public:
    static constexpr float kLookAlongDot = 0.9f;

    Vec3 Dir{0};

    static void Describe(TypeInfo<OcclusionHidden>& type);

    bool Hidden() const { return hidden_; }

private:
    void OnStart() override;
    void OnStep() override;
    void SetAlpha(float alpha);

    std::shared_ptr<Material> material_;
    bool hidden_ = false;
};

}  // namespace sl
