/*
 * Changes the light's shadows, the level's materials and the global shadow distance together, and
 * undoes them together. Enabling, walker contact and disabling all go through EnableShadow, where
 * `shadowed_` filters out repeats. Since that flag starts false, the first call to get through is
 * an enable, so the distance is saved before it is ever read back.
 */
#include "world/effects/enable_shadowing.h"

#include "level/walker_contact.h"
#include "platform/render/render_settings.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "ui/rendering_settings.h"

namespace sl {
namespace {
constexpr std::string_view kGlobalLightTag = "GlobalLight";
constexpr std::string_view kRule = "============================";
}  // namespace

void EnableShadowing::OnEnable() {
    if (!isTrigger) EnableShadow(enableShadow);
}

void EnableShadowing::OnDisable() {
    // Either mode undoes on disable; a zone that never applied itself applies now.
    EnableShadow(!enableShadow);
}

// Contact can report again and again; only a call that changes the state does any work.
void EnableShadowing::OnTriggerStay(Collider& other) {
    if (isTrigger && OnWalkerProxyLayer(other)) EnableShadow(enableShadow);
}

void EnableShadowing::EnableShadow(bool e) {
    if (e == shadowed_) return;
    shadowed_ = e;
    if (!light_) {
        SceneObject* tagged = Engine::Current().FindWithTag(kGlobalLightTag);
        if (tagged) light_ = tagged->GetComponent<Light>();
    }
    if (e) {
        if (Light* light = light_.Get()) {
            savedMode_ = light->shadows;
            light->shadows = shadowMode;
            // Saved even when the light keeps its own strength, so the undo can write both values
            // back without asking.
            savedStrength_ = light->shadowStrength;
            if (shadowStrength >= 0) light->shadowStrength = shadowStrength;
            savedLight_ = light_;
        }
    } else if (Light* light = savedLight_.Get()) {
        // Only the light it changed gets values back: one found later never had any taken.
        light->shadows = savedMode_;
        light->shadowStrength = savedStrength_;
        savedLight_ = nullptr;
    }
    if (RenderingSettings* settings = RenderingSettings::Instance()) settings->SwitchMaterials(e);
    if (e) {
        // The distance is not the light's, so it is saved and put back even when no light was
        // found.
        savedDistance_ = RenderSettings::ShadowDistance();
        RenderSettings::SetShadowDistance(shadowDistance);
    } else {
        RenderSettings::SetShadowDistance(savedDistance_);
    }
    log::Info("{} Enable Shadowing : {}{} {}", kRule, e ? "Enable " : "Disable ",
              RenderSettings::ShadowDistance(), kRule);
}

}  // namespace sl
