/*
 * Switches a lamp on once, when a character walks into its trigger. OnStart picks the material and
 * finds the port, OnTriggerEnter filters the contact, and Light changes the colour and lights the
 * port. bLighten_ lets Light take effect a single time.
 */
#include "mechanisms/light/light_bulb.h"

#include "level/walker_contact.h"
#include "mechanisms/light/light_link_port.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/character_behavior.h"

namespace sl {

namespace {
constexpr std::string_view kEmission = "_Emission";
constexpr std::string_view kEmissionColor = "_EmissionColor";
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void LightBulb::Describe(TypeInfo<LightBulb>& type) {
    type.Field("MaterialId", &LightBulb::MaterialId).Field("EmissiveColor", &LightBulb::EmissiveColor);
}

void LightBulb::OnStart() {
    Renderer* renderer = GetComponent<Renderer>();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    if (materials) {
        if (MaterialId < 0) {
            // An index at or past the end of the list leaves material_ empty, and Light then does
            // nothing, not even to the port. With two materials, 1 picks the second and 2 picks
            // none.
            material_ = materials->Material();
        } else if (std::size_t(MaterialId) < materials->Materials().size()) {
            material_ = materials->Materials()[std::size_t(MaterialId)];
        }
    }
    if (material_) {
        if (material_->HasProperty(kEmission)) emissiveColorOrg_ = material_->GetColor(kEmission);
        if (material_->HasProperty(kEmissionColor)) emissiveColorOrg_ = material_->GetColor(kEmissionColor);
    }
    if (Object().ChildCount() > 0) port_ = Object().Child(0).GetComponent<LightLinkPort>();
}

void LightBulb::OnTriggerEnter(Collider& other) {
    // The player's proxy alone: its parent is the player, with a character above it.
    const SceneObject* parent = other.Object().Parent();
    if (!OnWalkerProxyLayer(other) || !parent || !parent->CompareTag(kPlayerTag)) return;
    if (!other.Object().GetComponentInParent<CharacterBehavior>()) return;
    Light();
}

void LightBulb::Light() {
    // The flag is set before the port is lit, so a call coming back from the port's triggers ends
    // here.
    if (bLighten_ || !material_) return;
    bLighten_ = true;
    if (material_->HasProperty(kEmission)) material_->SetColor(kEmission, EmissiveColor);
    if (material_->HasProperty(kEmissionColor)) material_->SetColor(kEmissionColor, EmissiveColor);
    // The first argument keeps the port from sending the light along its own beam; a relay still
    // passes it to its partners.
    if (LightLinkPort* port = port_.Get()) port->Lighten(false, true, true, true);
}

}  // namespace sl
