/*
 * Settles on a material at wake-up, then writes the tint into it at each enable. OnWake has to run
 * first, since OnEnable does no searching.
 */
#include "world/sky/moon_color.h"

#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"

namespace sl {

void MoonColor::Describe(TypeInfo<MoonColor>& type) {
    type.Field("moonMaterial", &MoonColor::moonMaterial).Field("moonColor", &MoonColor::moonColor);
}

void MoonColor::OnWake() {
    if (!moonMaterial) {
        // The nearest mesh renderer is the moon, also one still drawn with the default material.
        for (SceneObject* o = &Object(); o; o = o->Parent()) {
            MeshRenderer* renderer = o->GetComponent<MeshRenderer>();
            if (!renderer) continue;
            if (MaterialList* materials = MaterialsMadeFor(*renderer)) moonMaterial = materials->Material();
            // The walk ends at the first renderer, even if it yields no material; a renderer
            // further up belongs to something else.
            break;
        }
    }
    if (moonMaterial) return;
    log::Error("Can't use MoonColor");
    Object().SetActive(false);
}

void MoonColor::OnEnable() {
    if (moonMaterial) moonMaterial->SetColor("_MoonColor", moonColor);
}

}  // namespace sl
