#pragma once
/// A highlight that pulses its material once it is switched on (by level data enabling it), and
/// remembers under its object's name that it was, so a resumed level shows it again.

#include "platform/math/curve.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/type_info.h"

namespace sl {

class GuideHighlight final : public Component {
public:
    /// "_ColorScale" over seconds since switched on.
    AnimationCurve ColorScaleAnim;
    /// On from the start and not remembered.
    bool InitialEnable = false;

    static void Describe(TypeInfo<GuideHighlight>& type) {
        type.Field("ColorScaleAnim", &GuideHighlight::ColorScaleAnim)
            .Field("InitialEnable", &GuideHighlight::InitialEnable);
    }

    void OnLevelPrefsClear();
    /// Seconds since switched on; -1 while off.
    float Clock() const { return _time; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;

private:
    float _time = -1;
    MaterialRef _material;
};

}  // namespace sl
