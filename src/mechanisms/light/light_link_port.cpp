/*
 * Keeps one port's lit state, colour and touching partner, and passes light on to beams, lasers
 * and other ports. Lighten walks from port to port until a beam, a laser, a lightable port or a
 * missing partner ends it; Darken undoes one port and can stop its beam and host laser. Trigger
 * contacts set linkPort_, the partner that Lighten follows and ResetLinkPort clears along the
 * chain. The material and the dark colour are read before the first colour change, so darkening
 * can restore them.
 */
#include "mechanisms/light/light_link_port.h"

#include <cmath>
#include <numbers>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/qv_fade.h"
#include "mechanisms/light/laser.h"
#include "mechanisms/light/light_link.h"
#include "platform/math/scalar.h"
#include "platform/math/vector_ops.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/camera.h"
#include "platform/scene/color_codec.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
constexpr std::string_view kTintProperty = "_TintColor";
constexpr std::string_view kColorProperty = "_Color";
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void LightLinkPort::Describe(TypeInfo<LightLinkPort>& type) {
    type.Property("Index", &LightLinkPort::Index, &LightLinkPort::SetIndex)
        .Field("initialLighten", &LightLinkPort::initialLighten)
        .Field("bLighten", &LightLinkPort::bLighten)
        .Field("LightenClr", &LightLinkPort::LightenClr)
        .Field("CameraAngleThreshold", &LightLinkPort::CameraAngleThreshold)
        .Field("LaserOut", &LightLinkPort::LaserOut)
        .Field("LaserOutDelay", &LightLinkPort::LaserOutDelay)
        .Field("LinkPort", &LightLinkPort::LinkPort)
        .Field("LightLink", &LightLinkPort::LightLink)
        .Field("ResetTargetToUnlinkDelay", &LightLinkPort::ResetTargetToUnlinkDelay)
        .Field("triggersWhenStartLink", &LightLinkPort::triggersWhenStartLink)
        .Field("triggersWhenLightened", &LightLinkPort::triggersWhenLightened)
        .Field("triggersWhenDarkened", &LightLinkPort::triggersWhenDarkened)
        .Field("activateWhenLightened", &LightLinkPort::activateWhenLightened)
        .Field("deActivateWhenLightened", &LightLinkPort::deActivateWhenLightened)
        .Field("activateWhenDarkened", &LightLinkPort::activateWhenDarkened)
        .Field("deActivateWhenDarkened", &LightLinkPort::deActivateWhenDarkened)
        .Field("CanDarken", &LightLinkPort::CanDarken)
        .Field("StopLinkWhenLinked", &LightLinkPort::StopLinkWhenLinked)
        .Field("ResetToUnlinkWhenLinkDone", &LightLinkPort::ResetToUnlinkWhenLinkDone)
        .Field("StopLinkWhenLinking", &LightLinkPort::StopLinkWhenLinking)
        .Field("PortsCollideLinkAllowed", &LightLinkPort::PortsCollideLinkAllowed)
        .Field("Flicking", &LightLinkPort::Flicking)
        .Field("FlickingDuration", &LightLinkPort::FlickingDuration)
        .Field("WhenLightenEvent", &LightLinkPort::WhenLightenEvent)
        .Field("LockPlayerWhenLink", &LightLinkPort::LockPlayerWhenLink)
        .Property("Status", &LightLinkPort::Status, &LightLinkPort::SetStatus)
        .Property("ForceDark", &LightLinkPort::ForceDark, &LightLinkPort::SetForceDark)
        .Operation("ForceDarken", &LightLinkPort::ForceDarken)
        .Operation("ResetLinkPort", &LightLinkPort::ResetLinkPort);
}

bool LightLinkPort::Lightable() const {
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);
    // Only opaque black counts as unlightable; black with alpha 0 is still lightable.
    return !(Approximately(LightenClr.r, black.r) && Approximately(LightenClr.g, black.g) &&
             Approximately(LightenClr.b, black.b) && Approximately(LightenClr.a, black.a));
}

bool LightLinkPort::IsLightSource() const {
    return Lightable() && (HasWoken() ? link_.Get() : FindLink()) == nullptr;
}

sl::LightLink* LightLinkPort::FindLink() const {
    // The first hit wins: the assigned beam, then the parent's, then the first child's.
    if (sl::LightLink* own = LightLink.Get()) return own;
    SceneObject& object = Object();
    if (SceneObject* parent = object.Parent()) {
        if (auto* link = parent->GetComponent<sl::LightLink>()) return link;
    }
    if (object.ChildCount() > 0) return object.Child(0).GetComponent<sl::LightLink>();
    return nullptr;
}

// Life cycle.

void LightLinkPort::OnWake() {
    initialize();
    link_ = FindLink();
    // A port that feeds a laser gets no host, so its going dark does not stop a laser it sits
    // under.
    if (!LaserOut) laserHost_ = Object().GetComponentInParent<Laser>();
}

void LightLinkPort::initialize() {
    // Returning early matters: once the port is lit, a second read would store the lit colour as
    // clrDark_.
    if (material_) return;
    Renderer* renderer = GetComponent<Renderer>();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    material_ = materials ? materials->Material() : nullptr;
    if (!material_) return;
    if (material_->HasProperty(kTintProperty)) {
        clrPropertyName_ = kTintProperty;
    } else if (material_->HasProperty(kColorProperty)) {
        clrPropertyName_ = kColorProperty;
    } else {
        // Neither property: the port works without colour changes.
        material_ = nullptr;
        return;
    }
    clrDark_ = material_->GetColor(clrPropertyName_);
}

void LightLinkPort::OnEnable() {
    LevelManager* level = LevelManager::Instance();
    if (level && level->IsLinkPortDarkened(index_)) return;
    if (!initialLighten) return;
    // Lighten skips a port whose flag is already set, so a flag saved as lit is cleared first to
    // get the colour applied. All arguments are false, so no triggers fire and no partner is lit,
    // but a port with LaserOut still spawns its laser.
    bLighten = false;
    Lighten(false, false, false, false);
}

void LightLinkPort::OnDisable() {
    if (flickingCo_) StopRoutine(flickingCo_);
    // An emptied handle lets the next lightColor start a new fade instead of setting the colour at
    // once.
    flickingCo_ = {};
    ResetLinkPort();
}

void LightLinkPort::OnStart() {
    // The fixed partner serves as the touching one unless a contact has already supplied one.
    if (!linkPort_ && LinkPort) {
        linkPort_ = LinkPort;
        linkPortCached_ = LinkPort;
    }
}

// Lighting and darkening.

void LightLinkPort::Lighten(bool output, bool lightenCollision, bool lightLinkPort, bool trigger) {
    LightLinkPort* port = this;
    // A relay hands the light to its touching partner; the visited guard ends a ring of relays.
    std::vector<LightLinkPort*> visited;
    // A port that is already lit ends the walk, so lighting it twice fires nothing twice.
    while (port && !port->bLighten) {
        visited.push_back(port);
        port->bLighten = true;
        port->lightColor();
        if (trigger)
            Fire(port->triggersWhenLightened, port->activateWhenLightened, port->deActivateWhenLightened);
        if (port->TargetPortLighten) {
            // The completion may clear the callback while it runs.
            const std::function<void()> callback = port->TargetPortLighten;
            callback();
        }
        // Linking darkens this port again as the light moves into the beam, so nothing may be
        // passed on after it.
        if (output && port->link_) {
            port->link_->Linking(port);
            return;
        }
        // A port with a laser gives its light to that laser alone; its partners get none.
        if (port->LaserOut) {
            port->Start(port->SpawnLaser(), "SpawnLaser");
            return;
        }
        // Two relays naming each other as LinkPort do not recurse for ever: the first is already
        // lit when the second calls back, and that call returns at once.
        if (lightLinkPort && port->LinkPort && !port->Lightable())
            port->LinkPort->Lighten(true, true, true, true);
        if (!lightenCollision || !port->linkPort_ || port->Lightable()) return;
        LightLinkPort* next = port->linkPort_.Get();
        // The lit flag alone would not end a ring if a callback or trigger had darkened one of its
        // ports during the walk.
        if (std::find(visited.begin(), visited.end(), next) != visited.end()) return;
        port = next;
        // From the second port on everything is enabled. A beam arriving with output false is thus
        // not sent back along itself, yet the relay's touching partner may run its own beam.
        output = lightenCollision = lightLinkPort = trigger = true;
    }
}

void LightLinkPort::ForceLighten(bool audio) {
    // Written without looking at the old flag or CanDarken; TargetPortLighten is not called and no
    // partner is lit.
    bLighten = true;
    lightColor();
    if (!audio || WhenLightenEvent.Empty()) return;
    if (SceneObject* player = Engine::Current().FindWithTag(kPlayerTag)) WhenLightenEvent.Post(*player);
}

void LightLinkPort::Darken(bool darkLink, bool trigger) {
    if (!CanDarken || !bLighten) return;
    // Cleared before the beam and the host laser are stopped, so a call that leads back here
    // returns at once.
    bLighten = false;
    darkColor();
    if (darkLink && link_) link_->UnLinking();
    if (Laser* host = laserHost_.Get(); host && host->portLighten) {
        host->Stop();
        ResetLinkPort();
    }
    if (trigger) Fire(triggersWhenDarkened, activateWhenDarkened, deActivateWhenDarkened);
}

void LightLinkPort::ForceDarken() {
    Darken(true, false);
    // The mark is set even when Darken did nothing because the port was dark already or may not
    // darken.
    forceDark_ = true;
}

void LightLinkPort::lightColor() {
    if (!Lightable()) return;
    initialize();
    if (!material_) return;
    // With a fade handle already held, the lit colour is set directly rather than starting a
    // second fade on the same material.
    if (!Flicking || flickingCo_) {
        material_->SetColor(clrPropertyName_, LightenClr);
        return;
    }
    flickingCo_ = Start(QvFade::FadeColor(material_, FlickingDuration, clrDark_, LightenClr, -1.0f, -1.0f,
                                          clrPropertyName_, {}, true));
}

void LightLinkPort::darkColor() {
    if (!Lightable() || !material_) return;
    if (Flicking && flickingCo_) {
        // A fade left running would write over the dark colour set below.
        StopRoutine(flickingCo_);
        flickingCo_ = {};
    }
    material_->SetColor(clrPropertyName_, clrDark_);
}

// The port stays lit while it waits, so another Lighten in that time is ignored and starts no
// second routine. Afterwards it goes dark with its triggers, unless CanDarken is false.
Routine LightLinkPort::SpawnLaser() {
    co_await Seconds(LaserOutDelay);
    if (Laser* laser = LaserOut.Get()) laser->Spawn();
    Darken(true, true);
}

void LightLinkPort::Fire(const std::vector<Ref<SceneObject>>& triggers,
                         const std::vector<Ref<SceneObject>>& on, const std::vector<Ref<SceneObject>>& off) {
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& element : triggers) game->StartTrigger(element);
    }
    for (const Ref<SceneObject>& object : on) {
        if (object) object->SetActive(true);
    }
    // Deactivation runs last, so an object in both lists ends up inactive.
    for (const Ref<SceneObject>& object : off) {
        if (object) object->SetActive(false);
    }
}

// Contacts: which port this one touches on screen.

LightLinkPort* LightLinkPort::Partner(const Collider& other) const {
    const SceneObject& self = Object();
    const SceneObject& them = other.Object();
    if (them.Layer() != self.Layer()) return nullptr;
    // Ports under the same parent never pair; ports without a parent are not held back by this.
    if (them.Parent() && self.Parent() && them.Parent() == self.Parent()) return nullptr;
    // The limit of 0.9 allows about 25 degrees between the two forward axes.
    const float facing = glm::dot(them.GetTransform().Forward(), self.GetTransform().Forward());
    if (facing < kFacingAlignment) return nullptr;
    LightLinkPort* port = them.GetComponent<LightLinkPort>();
    // Two ports without beams count as equal, so two light sources never pair by contact.
    if (!port || port->link_.Get() == link_.Get()) return nullptr;
    return port;
}

bool LightLinkPort::AllowsPartner(const LightLinkPort& other) const {
    const auto lists = [](const std::vector<Ref<LightLinkPort>>& allowed, const LightLinkPort& port) {
        if (allowed.empty()) return true;
        for (const Ref<LightLinkPort>& entry : allowed) {
            if (entry && entry.Get() == &port) return true;
        }
        return false;
    };
    // Both sides must agree. If A lists B and B lists nothing, they pair; if B lists only C, they
    // do not. A list holding nothing but empty entries admits no port.
    return lists(PortsCollideLinkAllowed, other) && lists(other.PortsCollideLinkAllowed, *this);
}

bool LightLinkPort::CameraFacesPort() const {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    const Transform& self = GetTransform();
    const Vec3 toCamera = Normalized(camera->GetTransform().Position() - self.Position());
    // At 75 degrees the limit is about 0.26: a camera 60 degrees off the port's forward axis gives
    // 0.5 and passes, one at 80 degrees gives 0.17 and fails.
    const float limit = std::cos(CameraAngleThreshold * std::numbers::pi_v<float> / 180.0f);
    return glm::dot(self.Forward(), toCamera) >= limit;
}

void LightLinkPort::OnTriggerStay(Collider& other) {
    // A relay without a beam takes no partner from contacts.
    if (!Camera::Main() || !(Lightable() || link_)) return;
    LightLinkPort* port = Partner(other);
    if (!port || !AllowsPartner(*port)) return;
    if (!CameraFacesPort()) {
        // Checked on each stay call, so a partner is dropped when the camera turns away and taken
        // again when it returns. A different partner is left alone.
        if (linkPort_.Get() == port) linkPort_ = nullptr;
        return;
    }
    linkPort_ = port;
    // When several ports touch, the one reported last is kept.
    linkPortCached_ = port;
}

void LightLinkPort::OnTriggerExit(Collider& other) {
    LightLinkPort* port = Partner(other);
    if (!port) return;
    // The cached partner is kept here, unlike in ResetLinkPort.
    if (!linkPort_ || linkPort_.Get() == port) linkPort_ = nullptr;
}

void LightLinkPort::ResetLinkPort() {
    LightLinkPort* port = this;
    while (port && port->linkPort_) {
        LightLinkPort* next = port->linkPort_.Get();
        // Clearing each partner before moving on ends a ring: with A and B pointing at each other,
        // A is cleared, then B, and back at A there is nothing left to follow.
        port->linkPort_ = nullptr;
        port->linkPortCached_ = nullptr;
        port = next;
    }
}

}  // namespace sl
