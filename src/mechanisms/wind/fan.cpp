/*
 * Equips proxy boxes with wind zones that carry the fan's settings, and ties everything under the
 * fan to its visibility. While the fan is seen, its children are active and floating objects are
 * registered with its projection; going out of view undoes both through the registered_ list.
 */
#include "mechanisms/wind/fan.h"

#include <string_view>

#include "core/level_manager.h"
#include "mechanisms/wind/custom_wind_zone.h"
#include "perspective/pseudo_perspective.h"
#include "platform/render/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"

namespace sl {

namespace {
// Must stay the same text as the tag that the wind zones test for.
constexpr std::string_view kFloatingTag = "FloatingObject";
}  // namespace

void Fan::Describe(TypeInfo<Fan>& type) {
    WindSettings::DescribeInto(type);
    type.Operation("AddProxy", &Fan::AddProxy);
}

void Fan::OnWake() {
    // Kept for the checkpoint respawn, which puts a moved fan back here.
    positionOrg_ = GetTransform().Position();
}

void Fan::AddProxy(Ref<SceneObject> proxy) {
    SceneObject* box = proxy.Get();
    if (!box) return;
    auto& zone = box->AddComponent<CustomWindZone>();
    // Assigns only the settings part of the zone. It is a copy, so later changes to the fan do not
    // reach zones already made.
    static_cast<WindSettings&>(zone) = *this;
    const LevelManager* level = LevelManager::Instance();
    // Set after the copy, which would overwrite it. A step of 2 with a multiplier of 1.5 gives the
    // zone 3; without a level manager the step stays as it is.
    zone.forceStep = forceStep * (level ? level->FanWindPowerMultiplier : 1.0f);
}

void Fan::SetChildrenActive(bool active) {
    SceneObject& self = Object();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) self.Child(i).SetActive(active);
}

void Fan::OnBecameVisible() {
    // The proxies, with their zones, are direct children too: they blow only while the fan is seen.
    SetChildrenActive(true);
    PseudoPerspective* projection = GetComponent<PseudoPerspective>();
    if (!inflenceFloatingObject || !projection) return;
    for (SceneObject* floating : Engine::Current().FindAllWithTag(kFloatingTag)) {
        PseudoPerspective::AddDynamicObj(floating, projection);
        // Remembered so that exactly these objects are removed later, even if tags change
        // meanwhile.
        registered_.push_back(floating);
    }
}

void Fan::OnBecameInvisible() {
    SetChildrenActive(false);
    PseudoPerspective* projection = GetComponent<PseudoPerspective>();
    for (const Ref<SceneObject>& floating : registered_) {
        // An object destroyed since then leaves an empty reference and is skipped.
        if (SceneObject* object = floating.Get(); object && projection)
            PseudoPerspective::RemoveDynamicObj(object, projection);
    }
    registered_.clear();
}

void Fan::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    Object().SetActive(true);
    GetTransform().SetPosition(positionOrg_);
}

}  // namespace sl
