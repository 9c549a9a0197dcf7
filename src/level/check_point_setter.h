#pragma once
/// A trigger volume that makes its checkpoint current the first time the player's proxy enters.

#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class CheckPoint;

class CheckPointSetter final : public Component {
public:
    static constexpr Color kDefaultDebugColor{1.0f, 0.0f, 0.0f, 0.3f};

    Ref<CheckPoint> checkPoint;
    bool ClearResetPoint = false;
    /// The setter's box colour in editing tools.
    Color debugColor = kDefaultDebugColor;
    bool SavePlayerPrefs = true;

    static void Describe(TypeInfo<CheckPointSetter>& type);

    /// It has fired; it never fires again in this level run.
    bool IsSet() const { return set_; }

private:
    void OnWake() override;
    void OnTriggerEnter(Collider& other) override;

    bool set_ = false;
};

}  // namespace sl
