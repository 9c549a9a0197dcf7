/*
 * Swings a material's colour, and its colour scale where it has one, between a dark and a light
 * setting. Waking picks the properties and records their values; enabling starts a routine that
 * writes a blend each frame. `direction_` steers that routine: 1 towards light, -1 towards dark,
 * and 0, set by Restore, ends it.
 */
#include "world/effects/flikering.h"

#include "core/game_manager.h"
#include "platform/math/scalar.h"
#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"

namespace sl {
namespace {
constexpr std::string_view kTintColor = "_TintColor";
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kColorScale = "_ColorScale";
}  // namespace

void Flikering::OnWake() {
    Renderer* renderer = GetComponent<Renderer>();
    MaterialList* list = renderer ? MaterialsOf(*renderer) : nullptr;
    material_ = list ? list->Material() : nullptr;
    if (!material_) return;
    // The named property wins, then the tint, then the plain colour. With none of them the name
    // stays empty, and both reading and writing use the main colour.
    if (!PropertyName.empty() && material_->HasProperty(PropertyName))
        colorProperty_ = PropertyName;
    else if (material_->HasProperty(kTintColor))
        colorProperty_ = kTintColor;
    else if (material_->HasProperty(kColor))
        colorProperty_ = kColor;
    if (material_->HasProperty(kColorScale)) scaleProperty_ = kColorScale;
    startColor_ = colorProperty_.empty() ? material_->GetMainColor() : material_->GetColor(colorProperty_);
    if (!scaleProperty_.empty()) startScale_ = material_->GetFloat(scaleProperty_);
}

void Flikering::OnEnable() {
    if (material_) Fliker();
}

void Flikering::OnDisable() {
    if (RestoreWhenDisabled) Restore();
}

void Flikering::Fliker() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Two routines would share `direction_` and turn each other round.
    game->StopRoutine(routine_);
    routine_ = game->Start(Flicker());
}

void Flikering::Restore() {
    if (material_) Write(startColor_, startScale_);
    direction_ = 0;
}

void Flikering::Write(const Color& color, float scale) {
    if (colorProperty_.empty())
        material_->SetMainColor(color);
    else
        material_->SetColor(colorProperty_, color);
    // A negative `DarkColorScale` leaves the material's scale untouched, on restoring too.
    if (DarkColorScale >= 0 && !scaleProperty_.empty()) material_->SetFloat(scaleProperty_, scale);
}

Routine Flikering::Flicker() {
    if (!material_) co_return;
    direction_ = 1;
    float t = 0;
    while (direction_ != 0) {
        // `t` runs from 0 to 1 in both halves, so the way back is mirrored: 0.25 gives 0.75.
        const float u = direction_ > 0 ? t : 1 - t;
        Write(Lerp(DarkColor, LightColor, u), Lerp(DarkColorScale, LightColorScale, u));
        co_await NextFrame();
        // A zero half cycle ends each frame, as if its time had run out.
        t += FlickingDuration > 0 ? Time::DeltaTime() / FlickingDuration : 1.0f;
        // Restore may have run during the wait; without the second test an end colour would
        // overwrite the restored one.
        if (t >= 1 && direction_ != 0) {
            if (direction_ > 0)
                Write(LightColor, LightColorScale);
            else
                Write(DarkColor, DarkColorScale);
            direction_ = -direction_;
            t = 0;
        }
    }
}

}  // namespace sl
