/*
 * Runs light along a beam as a per-frame routine. Linking takes the light from one end, chooses
 * the far end and the direction, and starts Link, which slides the texture until the light arrives
 * and then hands it to the far port. bLinking_ stays true for the whole run, so a second start is
 * refused until the run finishes or UnLinking cuts it off. The ends and the material are fetched
 * at wake, and without a material no run starts.
 */
#include "mechanisms/light/light_link.h"

#include <algorithm>

#include "mechanisms/light/light_link_port.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kTintProperty = "_TintColor";
constexpr std::string_view kMainTexture = "_MainTex";
}  // namespace

void LightLink::Describe(TypeInfo<LightLink>& type) {
    type.Field("LightenClr", &LightLink::LightenClr)
        .Field("Speed", &LightLink::Speed)
        .Field("Dir", &LightLink::Dir)
        .Field("DarkenWhenLinked", &LightLink::DarkenWhenLinked)
        .Field("LightPorts", &LightLink::LightPorts)
        .Operation("UnLinking", &LightLink::UnLinking);
}

void LightLink::OnWake() {
    Renderer* renderer = GetComponent<Renderer>();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    material_ = materials ? materials->Material() : nullptr;
    // Entries set in LightPorts win over the parent and the child, which fill only the ends still
    // empty.
    for (std::size_t i = 0; i < ports_.size() && i < LightPorts.size(); ++i) ports_[i] = LightPorts[i];
    SceneObject& object = Object();
    if (SceneObject* parent = object.Parent(); parent && !ports_[0])
        ports_[0] = parent->GetComponent<LightLinkPort>();
    if (object.ChildCount() > 0 && !ports_[1]) ports_[1] = object.Child(0).GetComponent<LightLinkPort>();
    dir_ = Dir;
}

void LightLink::Linking(LightLinkPort* port) {
    if (!port || !port->bLighten || bLinking_ || bUnlinking_ || !material_) return;
    // The light leaves the near port as the run begins. Passing false for the beam keeps Darken
    // from calling back into UnLinking.
    port->Darken(false, true);
    // This must come before bLinking_ is set, because it clears that flag along with any old
    // routine.
    UnLinking();
    material_->SetColor(kTintProperty, LightenClr);
    bLinking_ = true;
    // An empty entry is not `port` either: with entry 1 empty the run still heads for entry 1.
    Ref<LightLinkPort> farEnd;
    std::size_t farIndex = ports_.size();
    for (std::size_t i = 0; i < ports_.size(); ++i) {
        if (ports_[i].Get() != port) {
            farEnd = ports_[i];
            farIndex = i;
            break;
        }
    }
    // With ends A and B, light from A heads for entry 1 and uses Dir; light from B heads for entry
    // 0 and uses -Dir.
    dir_ = farIndex == 1 ? Dir : -Dir;
    linkRoutine_ = Start(Link(farEnd));
}

Routine LightLink::Link(Ref<LightLinkPort> farEnd) {
    if (!material_) co_return;
    SetOffset(kDarkOffset);
    float t = 0.0f;
    linkingRatio_ = 0.0f;
    SetOffset(dir_ * linkingRatio_);
    co_await NextFrame();
    for (;;) {
        if (!bLinking_) {
            Darken();
            linkRoutine_ = {};
            co_return;
        }
        t += Time::DeltaTime() * Speed;
        // At Speed 10 and 0.02 s a frame, t goes 0.2, 0.4, 0.6; the third step passes 0.5 and the
        // offset is then set to exactly kArrival times the direction.
        if (t > kArrival) break;
        linkingRatio_ = std::clamp(t, 0.0f, 1.0f);
        SetOffset(dir_ * linkingRatio_);
        co_await NextFrame();
    }
    linkingRatio_ = kArrival;
    SetOffset(dir_ * kArrival);
    if (LightLinkPort* end = farEnd.Get()) {
        // A force-darkened end uses up this arrival: the mark is cleared and the port stays dark
        // until the next one.
        if (end->ForceDark()) {
            end->SetForceDark(false);
        } else {
            end->Lighten(false, true, true, true);
        }
    }
    if (DarkenWhenLinked) Darken();
    // Cleared only after the far port was lit, so its triggers cannot start this beam again in the
    // middle of the arrival.
    bLinking_ = false;
    linkRoutine_ = {};
}

void LightLink::UnLinking() {
    bLinking_ = false;
    bUnlinking_ = true;
    if (linkRoutine_) StopRoutine(linkRoutine_);
    linkRoutine_ = {};
    if (material_) Darken();
    bUnlinking_ = false;
}

void LightLink::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    UnLinking();
}

void LightLink::SetOffset(float x) {
    if (!material_) return;
    const Vec2 offset = material_->GetTextureOffset(kMainTexture);
    material_->SetTextureOffset(kMainTexture, Vec2(x, offset.y));
}

void LightLink::Darken() {
    SetOffset(kDarkOffset);
}

}  // namespace sl
