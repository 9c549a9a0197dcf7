#pragma once
/// Flickers its renderer's colour (and colour scale) between a dark and a light end, one half
/// cycle per `FlickingDuration`. The flicker runs on the game manager, so it goes on after the
/// component is disabled unless it restores; it ends with the component, and a new one replaces
/// the old.

#include <string>

#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class Flikering final : public Component {
public:
    Color DarkColor{0.5f, 0.5f, 0.5f, 1};
    Color LightColor{1, 1, 1, 1};
    /// Below 0 the colour scale is left alone.
    float DarkColorScale = 1;
    float LightColorScale = 6;
    /// Seconds per half cycle.
    float FlickingDuration = 1;
    /// The colour property to use when the material has it.
    std::string PropertyName;
    bool RestoreWhenDisabled = true;

    static void Describe(TypeInfo<Flikering>& type) {
        type.Field("DarkColor", &Flikering::DarkColor)
            .Field("LightColor", &Flikering::LightColor)
            .Field("DarkColorScale", &Flikering::DarkColorScale)
            .Field("LightColorScale", &Flikering::LightColorScale)
            .Field("FlickingDuration", &Flikering::FlickingDuration)
            .Field("PropertyName", &Flikering::PropertyName)
            .Field("RestoreWhenDisabled", &Flikering::RestoreWhenDisabled)
            .Operation("Fliker", &Flikering::Fliker)
            .Operation("Restore", &Flikering::Restore);
    }

    /// Starts the flicker, stopping one already running.
    void Fliker();
    /// Puts the starting colour and scale back and stops the flicker.
    void Restore();
    /// +1 brightening, -1 darkening, 0 stopped.
    int Direction() const { return direction_; }

private:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

    Routine Flicker();
    void Write(const Color& color, float scale);

    Color startColor_;
    float startScale_ = 1;
    int direction_ = 0;
    std::string colorProperty_;
    std::string scaleProperty_;
    MaterialRef material_;
    RoutineHandle routine_;
};

}  // namespace sl
