#pragma once
/// Hands a target position and a signed range to its renderer's material once at start; the
/// material's shader draws the anamorphic effect.

#include <memory>

#include "platform/math/types.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Material;

class AnamorphObject final : public Component {
public:
    static constexpr const char* kRangeParams = "_RangeParams0";

    Ref<SceneObject> TargetObject;
    Ref<SceneObject> GlobalModelsTm;

    static void Describe(TypeInfo<AnamorphObject>& type);

private:
    void OnWake() override;
    void OnStart() override;

    std::shared_ptr<Material> material_;
    Vec4 rangeParams_{0};
};

/// Mirrors its own x scale in step with the level's model root, so that it looks the same after
/// the world has been flipped along one axis.
class AnamorphTarget final : public Component {
public:
    Ref<SceneObject> GlobalModelsTm;
    Vec3 localScaleCorrect{1};

    static void Describe(TypeInfo<AnamorphTarget>& type);

private:
    void OnWake() override;
    void OnStart() override;
    void OnStep() override;
};

}  // namespace sl
