#include "mechanisms/light/light_link_port.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "mechanisms/light/laser.h"
#include "mechanisms/light/light_link.h"
#include "platform/math/scalar.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"

namespace sl {

void LightLinkPort::Describe(TypeInfo<LightLinkPort>& type) {
    type.Property("Index", &LightLinkPort::Index, &LightLinkPort::SetIndex)
        .Field("initialLighten", &LightLinkPort::initialLighten)
        .Field("bLighten", &LightLinkPort::bLighten)
        .Field("LightenClr", &LightLinkPort::LightenClr)
        .Field("LaserOut", &LightLinkPort::LaserOut)
        .Field("LinkPort", &LightLinkPort::LinkPort)
        .Field("LightLink", &LightLinkPort::LightLink)
        .Field("triggersWhenLightened", &LightLinkPort::triggersWhenLightened)
        .Field("triggersWhenDarkened", &LightLinkPort::triggersWhenDarkened)
        .Field("activateWhenLightened", &LightLinkPort::activateWhenLightened)
        .Field("deActivateWhenLightened", &LightLinkPort::deActivateWhenLightened)
        .Field("activateWhenDarkened", &LightLinkPort::activateWhenDarkened)
        .Field("deActivateWhenDarkened", &LightLinkPort::deActivateWhenDarkened)
        .Field("CanDarken", &LightLinkPort::CanDarken)
        .Property("Status", &LightLinkPort::Status, &LightLinkPort::SetStatus);
}

bool LightLinkPort::Lightable() const {
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    return !(Approximately(LightenClr.r, black.r) && Approximately(LightenClr.g, black.g) &&
             Approximately(LightenClr.b, black.b) && Approximately(LightenClr.a, black.a));
}

bool LightLinkPort::IsLightSource() const {
    return Lightable() && FindLink() == nullptr;
}

sl::LightLink* LightLinkPort::FindLink() const {
    if (sl::LightLink* own = LightLink.Get()) return own;
    SceneObject& object = Object();
    if (SceneObject* parent = object.Parent()) return parent->GetComponent<sl::LightLink>();
    if (object.ChildCount() > 0) return object.Child(0).GetComponent<sl::LightLink>();
    return nullptr;
}

void LightLinkPort::Lighten(bool output, bool lightenCollision, LightLinkPort* lightLinkPort, bool trigger) {
    if (bLighten) return;
    bLighten = true;
    if (trigger) Fire(triggersWhenLightened, activateWhenLightened, deActivateWhenLightened);
}

void LightLinkPort::ForceLighten(bool audio) {
    bLighten = true;
}

void LightLinkPort::Darken(bool darkLink, bool trigger) {
    if (!CanDarken || !bLighten) return;
    bLighten = false;
    if (Laser* laser = LaserOut.Get()) laser->Stop();
    if (trigger) Fire(triggersWhenDarkened, activateWhenDarkened, deActivateWhenDarkened);
}

void LightLinkPort::Fire(const std::vector<Ref<SceneObject>>& triggers,
                         const std::vector<Ref<SceneObject>>& on, const std::vector<Ref<SceneObject>>& off) {
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& element : triggers) game->StartTrigger(element);
    }
    for (const Ref<SceneObject>& object : on) {
        if (object) object->SetActive(true);
    }
    for (const Ref<SceneObject>& object : off) {
        if (object) object->SetActive(false);
    }
}

}  // namespace sl
