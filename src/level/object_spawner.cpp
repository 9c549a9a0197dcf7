/*
 * Spawns copies of a template or one reused object, and keeps objects that were given back for
 * later rounds. Enabling starts FirstSpawn, which puts the first objects in play and then either
 * switches the spawner off or hands over to one of two repeating routines. Recycle is static and
 * finds the owner through spawns, the map shared by all spawners, using the object's current name;
 * Activate therefore registers that name each time an object goes into play. Before they spawn,
 * the routines check that the spawner is still enabled.
 */
#include "level/object_spawner.h"

#include <algorithm>

#include "core/game_manager.h"
#include "level/mass_modifier.h"
#include "mechanisms/water/water_container.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"

namespace sl {

RunWide<std::map<std::string, Ref<ObjectSpawner>, std::less<>>> ObjectSpawner::spawns;

void ObjectSpawner::Describe(TypeInfo<ObjectSpawner>& type) {
    type.Field("ObjectTemplate", &ObjectSpawner::ObjectTemplate)
        .Field("InitialSpawn", &ObjectSpawner::InitialSpawn)
        .Field("InitialDelay", &ObjectSpawner::InitialDelay)
        .Field("SpawnInterval", &ObjectSpawner::SpawnInterval)
        .Field("SpawnAmount", &ObjectSpawner::SpawnAmount)
        .Field("RespawnWhenDestroyed", &ObjectSpawner::RespawnWhenDestroyed)
        .Field("UseExistObject", &ObjectSpawner::UseExistObject)
        .Field("DisableAfterSpawn", &ObjectSpawner::DisableAfterSpawn)
        .Field("TagedObjectToSpawn", &ObjectSpawner::TagedObjectToSpawn)
        .Field("objectsRecycled", &ObjectSpawner::objectsRecycled);
}

void ObjectSpawner::OnWake() {
    if (!ObjectTemplate && TagedObjectToSpawn.empty()) return;
    if (ReuseMode()) {
        // A tagged object that is found replaces the template set in the level; when none is
        // found, the template stays.
        if (!TagedObjectToSpawn.empty()) {
            if (SceneObject* tagged = Engine::Current().FindWithTag(TagedObjectToSpawn))
                ObjectTemplate = tagged;
        }
        SceneObject* reused = ObjectTemplate.Get();
        if (!reused) return;
        // These parts are looked up once here and used again by FirstSpawn and PrepareReused for
        // every later round.
        rigidbody_ = reused->GetComponent<Rigidbody>();
        massModifier_ = reused->GetComponent<MassModifier>();
        controller_ = reused->GetComponent<QuilloController>();
        waterContainer_ = reused->GetComponent<WaterContainer>();
        // A scaled spawner scales what it hands out by its smallest axis.
        const Vec3 scale = GetTransform().LossyScale();
        // A scale of (2, 3, 1.5) gives the factor 1.5, so a mass of 4 is stored as 6. Later rounds
        // assign the stored value instead of multiplying again, so the mass stays 6 however often
        // the object returns.
        const float factor = scale == Vec3(1.0f) ? 1.0f : std::min({scale.x, scale.y, scale.z});
        if (Rigidbody* body = rigidbody_.Get()) objectMass_ = body->Mass() * factor;
        if (QuilloController* controller = controller_.Get()) {
            rays_ = {controller->CheckSidesRayLength * factor, controller->CheckSidesRayOffset * factor,
                     controller->CheckAboveRayLength * factor, controller->CheckAboveRayOffset * factor,
                     controller->CheckBelowRayLength * factor, controller->CheckBelowRayOffset * factor};
        }
    }
    // A spawner without an initial spawn waits switched off; enabling it later runs OnEnable and
    // with it the first spawn, initial delay included.
    if (!InitialSpawn) SetEnabled(false);
    if (Renderer* renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
}

// The key must match the name objects come back with: a reused object keeps its own name, while
// copies are named after the spawner.
void ObjectSpawner::OnStart() {
    SceneObject* original = ObjectTemplate.Get();
    if (!original) return;
    (*spawns)[ReuseMode() ? original->Name() : Object().Name()] = Ref<ObjectSpawner>(this);
}

void ObjectSpawner::OnEnable() {
    Start(FirstSpawn());
}

void ObjectSpawner::OnDisable() {
    // The handle covers the repeating routines. FirstSpawn is not stored in it and checks
    // Enabled() itself after its delay.
    if (repetition_) StopRoutine(repetition_);
    repetition_ = {};
}

void ObjectSpawner::Recycle(SceneObject* go, bool immediately) {
    if (!go) return;
    GameManager* game = GameManager::Instance();
    if (immediately || !game) {
        PoolNow(*go);
        return;
    }
    // The wait runs on the game manager, so it does not depend on any spawner; without a game
    // manager the object is pooled at once.
    game->Start(RecycleLater(Ref<SceneObject>(go)));
}

Routine ObjectSpawner::RecycleLater(Ref<SceneObject> go) {
    co_await NextFrame();
    // The object may be destroyed during the frame of waiting, which is why a reference is carried
    // and looked up again.
    if (SceneObject* object = go.Get()) PoolNow(*object);
}

void ObjectSpawner::PoolNow(SceneObject& go) {
    // Deactivation comes before the lookup, so an object whose name has no live spawner still
    // leaves play, just without being pooled.
    go.SetActive(false);
    auto found = spawns->find(go.Name());
    if (found == spawns->end()) return;
    // The entry of a spawner gone with its level counts as absent.
    ObjectSpawner* spawner = found->second.Get();
    if (!spawner) return;
    std::vector<Ref<SceneObject>>& pool = spawner->objectsRecycled;
    // An object given back twice is kept once; a second entry would let a later round take an
    // object that is already in play.
    if (std::find(pool.begin(), pool.end(), Ref<SceneObject>(&go)) != pool.end()) return;
    pool.emplace_back(&go);
}

void ObjectSpawner::Place(SceneObject& object) const {
    Transform& own = GetTransform();
    object.GetTransform().SetPositionAndRotation(own.Position(), own.Rotation());
    object.GetTransform().SetLocalScale(own.LocalScale());
}

void ObjectSpawner::PrepareCopy(SceneObject& object) const {
    // A negative mass means none was recorded. OnWake records one in reuse mode, so plain copies
    // keep the mass of their template.
    if (objectMass_ >= 0.0f) {
        if (auto* body = object.GetComponent<Rigidbody>()) body->SetMass(objectMass_);
        if (auto* modifier = object.GetComponent<MassModifier>()) modifier->SetMassOrg(objectMass_);
    }
    if (auto* controller = object.GetComponent<QuilloController>(); controller && controller->HasWoken()) {
        controller->SetVectors();
        controller->SetForce(Vec2(0.0f));
        controller->ResetParameters(true);
    }
}

// Brings the reused object back to the values stored at wake. Unlike PrepareCopy it also restores
// the controller's scaled ray settings and turns the water container's collision back on.
void ObjectSpawner::PrepareReused() {
    if (objectMass_ >= 0.0f) {
        if (Rigidbody* body = rigidbody_.Get()) body->SetMass(objectMass_);
        if (MassModifier* modifier = massModifier_.Get()) modifier->SetMassOrg(objectMass_);
    }
    if (QuilloController* controller = controller_.Get(); controller && controller->HasWoken()) {
        controller->SetVectors();
        controller->SetForce(Vec2(0.0f));
        controller->CheckSidesRayLength = rays_.sidesLength;
        controller->CheckSidesRayOffset = rays_.sidesOffset;
        controller->CheckAboveRayLength = rays_.aboveLength;
        controller->CheckAboveRayOffset = rays_.aboveOffset;
        controller->CheckBelowRayLength = rays_.belowLength;
        controller->CheckBelowRayOffset = rays_.belowOffset;
        controller->ResetParameters(true);
    }
    if (WaterContainer* cup = waterContainer_.Get()) cup->EnableCollision(true);
}

void ObjectSpawner::Activate(SceneObject& object) {
    object.SetActive(true);
    // A controller renames its object as it first wakes; the pool must know the new name.
    (*spawns)[object.Name()] = Ref<ObjectSpawner>(this);
}

void ObjectSpawner::SpawnCopy() {
    SceneObject* original = ObjectTemplate.Get();
    if (!original) return;
    SceneObject& copy = Engine::Current().Instantiate(*original);
    copy.SetName(Object().Name());
    Place(copy);
    // After activating: a new copy's controller takes its reset only once it has woken.
    Activate(copy);
    PrepareCopy(copy);
}

void ObjectSpawner::SpawnFromPool(bool copyWhenEmpty) {
    // Objects destroyed while pooled leave dead references. They are dropped as they reach the
    // front; those further back wait their turn.
    while (!objectsRecycled.empty() && !objectsRecycled.front())
        objectsRecycled.erase(objectsRecycled.begin());
    if (objectsRecycled.empty()) {
        if (copyWhenEmpty) SpawnCopy();
        return;
    }
    SceneObject& object = *objectsRecycled.front().Get();
    // Taken out before it is activated, so that PoolNow accepts the object when it is given back
    // again.
    objectsRecycled.erase(objectsRecycled.begin());
    Place(object);
    // The parts cached at wake belong to the template object alone. Another object that came into
    // this pool by sharing a name has its parts looked up by PrepareCopy.
    if (ReuseMode() && &object == ObjectTemplate.Get()) {
        PrepareReused();
    } else {
        PrepareCopy(object);
    }
    Activate(object);
}

Routine ObjectSpawner::FirstSpawn() {
    SceneObject* original = ObjectTemplate.Get();
    if (!original) co_return;
    // In copy mode the template stays inactive as a pattern and the copies are activated one by
    // one; in reuse mode the object is hidden until the delay has passed.
    original->SetActive(false);
    if (InitialDelay > 0.0f) co_await Seconds(InitialDelay);
    // Both can change during the delay: the spawner may be switched off and the template
    // destroyed.
    if (!Enabled() || !ObjectTemplate) co_return;
    if (ReuseMode()) {
        SceneObject& reused = *ObjectTemplate.Get();
        Place(reused);
        if (objectMass_ >= 0.0f) {
            if (Rigidbody* body = rigidbody_.Get()) {
                body->SetMass(objectMass_);
                body->SetVelocity(Vec3(0.0f));
            }
            if (MassModifier* modifier = massModifier_.Get()) modifier->SetMassOrg(objectMass_);
            PrepareReused();
        }
        Activate(reused);
    } else {
        for (int i = 0; i < SpawnAmount; ++i) SpawnCopy();
    }
    // Switching off wins over both kinds of repetition. Next comes waiting for returned objects,
    // and the plain interval applies last, if it is not negative.
    if (DisableAfterSpawn) {
        SetEnabled(false);
    } else if (RespawnWhenDestroyed) {
        repetition_ = Start(SpawnWhenGivenBack());
    } else if (SpawnInterval >= 0.0f) {
        repetition_ = Start(IntervalSpawn());
    }
}

Routine ObjectSpawner::IntervalSpawn() {
    if (!ReuseMode()) {
        if (SceneObject* original = ObjectTemplate.Get()) original->SetActive(false);
    }
    co_await Seconds(SpawnInterval);
    // The reused object goes through the pool like any other. It must be pooled at once, because
    // the loop below runs in the same step and would make a copy if the pool were still empty.
    if (ReuseMode()) Recycle(ObjectTemplate.Get(), true);
    if (!Enabled()) co_return;
    for (int i = 0; i < SpawnAmount; ++i) SpawnFromPool(true);
    // Each round starts its successor and stores the new handle, so OnDisable stops the round that
    // is waiting. The interval and amount are read afresh every round.
    repetition_ = Start(IntervalSpawn());
}

Routine ObjectSpawner::SpawnWhenGivenBack() {
    // At least the amount: objects sharing the registered name may bring the pool above it.
    co_await Until([this] { return int(objectsRecycled.size()) >= SpawnAmount; });
    // With an amount of 3 and an interval of 5, the third returned object starts a wait of 5
    // seconds, then the three oldest come back. A negative interval skips the wait.
    if (SpawnInterval >= 0.0f) co_await Seconds(SpawnInterval);
    if (!Enabled()) co_return;
    // No copies are made here, so this routine adds no objects beyond those given back.
    for (int i = 0; i < SpawnAmount; ++i) SpawnFromPool(false);
    repetition_ = Start(SpawnWhenGivenBack());
}

}  // namespace sl
