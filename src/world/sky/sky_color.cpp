/*
 * On entry, the three ambient gradient colours and the material's sky and horizon colours all take
 * the same value; without a linked time of day that has a sky material, not even the ambient light
 * changes.
 */
#include "world/sky/sky_color.h"

#include "level/walker_contact.h"
#include "platform/render/render_settings.h"
#include "platform/scene/type_info.h"
#include "world/sky/simple_time_of_day.h"

namespace sl {

void SkyColor::Describe(TypeInfo<SkyColor>& type) {
    type.Field("color", &SkyColor::color)
        .Field("Tod", &SkyColor::Tod)
        .Field("DisableTimeOfDay", &SkyColor::DisableTimeOfDay);
}

void SkyColor::OnTriggerEnter(Collider& other) {
    SimpleTimeOfDay* tod = Tod.Get();
    if (!OnWalkerProxyLayer(other) || !tod || !tod->GlobalSkyMaterial) return;
    Material& sky = *tod->GlobalSkyMaterial;
    RenderSettings::SetAmbientSkyColor(color);
    sky.SetColor(SimpleTimeOfDay::kSkyColorProperty, color);
    RenderSettings::SetAmbientEquatorColor(color);
    sky.SetColor(SimpleTimeOfDay::kSkyHorizonProperty, color);
    RenderSettings::SetAmbientGroundColor(color);
    // The flag is only cleared here: a zone with DisableTimeOfDay off leaves an earlier stop in
    // place.
    if (DisableTimeOfDay) tod->UpdateSky = false;
}

}  // namespace sl
