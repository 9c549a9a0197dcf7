#pragma once
/// A shadowing zone: while a walker's proxy stays in it (or, as a plain switch, while it is
/// enabled) the global light throws shadows of its own type and strength up to its distance and
/// the level keeps its full materials; disabling it puts back exactly what it replaced.

#include "platform/render/light.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class EnableShadowing final : public Component {
public:
    static constexpr float kKeepStrength = -1;

    bool enableShadow = true;
    /// Act while a walker's proxy is inside (true) or as soon as enabled (false).
    bool isTrigger = true;
    float shadowDistance = 25;
    /// Below 0 the light keeps its own strength.
    float shadowStrength = kKeepStrength;
    LightShadows shadowMode = LightShadows::Hard;

    static void Describe(TypeInfo<EnableShadowing>& type) {
        type.Field("enableShadow", &EnableShadowing::enableShadow)
            .Field("isTrigger", &EnableShadowing::isTrigger)
            .Field("shadowDistance", &EnableShadowing::shadowDistance)
            .Field("shadowStrength", &EnableShadowing::shadowStrength)
            .Field("shadowMode", &EnableShadowing::shadowMode)
            .Operation("EnableShadow", &EnableShadowing::EnableShadow);
    }

    /// Applies (true) or undoes (false) the zone's settings; a repeat of the current state does nothing.
    void EnableShadow(bool e);
    bool Shadowed() const { return shadowed_; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerStay(Collider& other) override;

    bool shadowed_ = false;
    Ref<Light> light_;
    /// The light whose shadow settings are saved, until they are put back.
    Ref<Light> savedLight_;
    LightShadows savedMode_ = LightShadows::None;
    float savedDistance_ = 0;
    float savedStrength_ = 1;
};

}  // namespace sl
