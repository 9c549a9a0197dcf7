#pragma once
/// Keeps a movable body's size on screen when it lands at a new depth: its scale, its
/// controller's ray settings and its reference mass follow the ratio of the new depth to the old.

#include <limits>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class QuilloController;
class MassModifier;

class ShapeScaleModifier final : public Component {
public:
    static constexpr float kUnset = std::numeric_limits<float>::lowest();
    /// Player-to-body depth ratios within this of `kMassRatioCentre` count as 1.
    static constexpr float kMassRatioBand = 0.01f;
    static constexpr float kMassRatioCentre = 0.99f;

    static void Describe(TypeInfo<ShapeScaleModifier>& type) {}

    float CurrDepth() const { return currDepth_; }
    float CurrMass() const { return currMass_; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

    void Record();
    void Rescale();

    Ref<QuilloController> controller_;
    Ref<MassModifier> massModifier_;
    Ref<SceneObject> player_;
    float currDepth_ = kUnset;
    float currMass_ = kUnset;
};

}  // namespace sl
