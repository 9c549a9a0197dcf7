/*
 * Places the player at a checkpoint and sets up the camera, fog and view distances that belong to
 * it. Spawning and resetting share three stages: the player is placed with input forbidden, the
 * camera follower is configured but switched off, and a landing routine starts on the game
 * manager. That routine waits out the delay, turns on gravity, waits for ground contact and then
 * hands back follower and controls. Between these stages the state lives in the input manager, the
 * game manager and the camera, so each part forbidden early on has its release in the landing.
 */
#include "level/check_point.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "level/player_respawn_listener.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/math/vector_ops.h"
#include "platform/render/render_settings.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

void CheckPoint::Describe(TypeInfo<CheckPoint>& type) {
    type.Property("Index", &CheckPoint::Index, &CheckPoint::SetIndex)
        .Field("cameraNearPlane", &CheckPoint::cameraNearPlane)
        .Field("cameraFarPlane", &CheckPoint::cameraFarPlane)
        .Field("realFarPlane", &CheckPoint::realFarPlane)
        .Field("cameraDir", &CheckPoint::cameraDir)
        .Field("cameraDistance", &CheckPoint::cameraDistance)
        .Field("cullingFarDistance", &CheckPoint::cullingFarDistance)
        .Field("fogRange", &CheckPoint::fogRange)
        .Field("cameraOrtho", &CheckPoint::cameraOrtho)
        .Field("orthoSize", &CheckPoint::orthoSize)
        .Field("cameraOffsetPitch", &CheckPoint::cameraOffsetPitch)
        .Field("cameraFollowDelay", &CheckPoint::cameraFollowDelay)
        .Field("allowTouchOrbit", &CheckPoint::allowTouchOrbit)
        .Field("touchOrbitDamping", &CheckPoint::touchOrbitDamping)
        .Field("listenerObjects", &CheckPoint::listenerObjects)
        .Field("activateObjects", &CheckPoint::activateObjects)
        .Field("deActivateObjects", &CheckPoint::deActivateObjects)
        .Field("fixedPosition", &CheckPoint::fixedPosition)
        .Field("fallingDownDelay", &CheckPoint::fallingDownDelay)
        .Field("playerOrientation", &CheckPoint::playerOrientation)
        .Field("flipPlayer", &CheckPoint::flipPlayer)
        .Field("debug", &CheckPoint::debug)
        .Field("extraLayerDistances", &CheckPoint::extraLayerDistances)
        .Operation("PrepareCamera", &CheckPoint::PrepareCamera);
}

namespace {

/// The orbit damping a checkpoint leaves at its default; the player's own orbit speed holds then.
constexpr float kDefaultOrbitDamping = 120.0f;

// A result other than null also proves that a main camera exists, which FinishLanding relies on.
FollowTarget* MainFollow() {
    Camera* camera = Camera::Main();
    return camera ? camera->Object().GetComponent<FollowTarget>() : nullptr;
}

}  // namespace

void CheckPoint::OnWake() {
    // Cleared first so that a second wake does not enter the same listeners twice.
    listeners_.clear();
    for (const Ref<SceneObject>& listed : listenerObjects) {
        const SceneObject* object = listed.Get();
        if (!object) continue;
        for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            // The component is stored, not the interface pointer, so that a destroyed listener
            // reads as null later; SpawnPlayer casts back to the interface.
            if (dynamic_cast<IPlayerRespawnListener*>(&component)) listeners_.emplace_back(&component);
        }
    }
    // With several checkpoints marked for debugging, the last one to wake is the spawn.
    if (debug) {
        if (LevelManager* level = LevelManager::Instance()) level->DebugSpawn = this;
    }
    // Unit length makes cameraDistance a true distance wherever the two are multiplied.
    cameraDir = Normalized(cameraDir);
}

void CheckPoint::PrepareCamera() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    Transform& view = camera->GetTransform();
    const Vec3 position = GetTransform().Position();
    // The camera stands back against its view direction: for a checkpoint at (0, 2, 0), direction
    // (0, 0, 1) and distance 10, the goal is (0, 2, -10).
    const Vec3 goal = position - cameraDir * cameraDistance;
    if (glm::distance(view.Position(), goal) > kCameraMoveTolerance) view.SetPosition(goal);
    if (!ApproxEqual(view.Forward(), cameraDir)) view.LookAt(position, axis::kUp);
    camera->SetNearClipPlane(cameraNearPlane);
    // Despite its name, cameraFarPlane does not set the clip plane; it goes to the layer culling
    // below. The clip plane comes from realFarPlane, and a value of 0 or less keeps the camera's
    // present one.
    if (realFarPlane > 0.0f) camera->SetFarClipPlane(realFarPlane);
    LevelManager* level = LevelManager::Instance();
    if (level) level->SetLayerCulling(cameraFarPlane, &extraLayerDistances);
    camera->SetOrthographic(cameraOrtho);
    if (cameraOrtho) camera->SetOrthographicSize(orthoSize);
    if (level) level->CullingFarDistance = cullingFarDistance;
    ApplyFog();
}

void CheckPoint::ApplyFog() const {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogMode(FogMode::Linear);
    float start = cullingFarDistance;
    // Read before the start is changed, because without a fogRange the fog keeps its present
    // length and only moves. Fog from 10 to 50 with a culling distance of 30 becomes 30 to 70.
    float length = RenderSettings::FogEndDistance() - RenderSettings::FogStartDistance();
    if (fogRange != Vec2(0.0f)) {
        // The two ends may be given in either order, and the fog does not start nearer than the
        // culling distance. A range of (60, 20) with a culling distance of 30 has length 40, if
        // kMinFogLength is no larger, and so runs from 30 to 70.
        const float low = std::min(fogRange.x, fogRange.y);
        length = std::max(std::max(fogRange.x, fogRange.y) - low, kMinFogLength);
        start = std::max(low, cullingFarDistance);
    }
    RenderSettings::SetFogStartDistance(start);
    RenderSettings::SetFogEndDistance(start + length);
}

Routine CheckPoint::PlayerHitCheckPointCo(bool) {
    co_return;
}

// The player is placed before objects are switched and listeners called, so listeners find it at
// the checkpoint. An object in both lists ends up inactive, as the second list is worked through
// later.
void CheckPoint::SpawnPlayer(CharacterBehavior* player) {
    if (!player) return;
    PlacePlayer(*player);
    for (const Ref<SceneObject>& object : activateObjects) {
        if (object) object->SetActive(true);
    }
    for (const Ref<SceneObject>& object : deActivateObjects) {
        if (object) object->SetActive(false);
    }
    for (const Ref<Component>& listener : listeners_) {
        if (auto* respawn = dynamic_cast<IPlayerRespawnListener*>(listener.Get())) {
            respawn->onPlayerRespawnInThisCheckpoint(this, player);
        }
    }
    SetUpFollow();
    StartLanding(*player);
}

// Moves the player back through the same landing, but leaves the objects as they are and does not
// tell the listeners.
void CheckPoint::ResetPlayerPosition(CharacterBehavior* player) {
    if (!player) return;
    PlacePlayer(*player);
    SetUpFollow();
    StartLanding(*player);
}

// Call this after OnWake, which empties the list. A listener that is not a Component is not kept,
// since the list holds component references.
void CheckPoint::AssignObjectToCheckPoint(IPlayerRespawnListener* listener) {
    if (auto* component = dynamic_cast<Component*>(listener)) listeners_.emplace_back(component);
}

// Everything held back here is released at the end of the landing, so a placement has to be
// followed by StartLanding.
void CheckPoint::PlacePlayer(CharacterBehavior& player) {
    player.Object().SetActive(true);
    if (InputManager* input = InputManager::Instance()) {
        input->ForbidInput = true;
        input->ForbidRotation = true;
    }
    if (GameManager* game = GameManager::Instance()) game->FreezeCharacter();
    player.RespawnAt(GetTransform(), flipPlayer);
}

void CheckPoint::SetUpFollow() {
    FollowTarget* follow = MainFollow();
    if (!follow) return;
    follow->distance = cameraDistance;
    follow->PitchMinMax = cameraOffsetPitch;
    // The lower end of the pitch range is also the starting offset.
    follow->SetOffsetPitch(cameraOffsetPitch.x);
    follow->followDelay = cameraFollowDelay;
    // Kept off during the drop so that it does not compete with the landing routine for the
    // camera; FinishLanding switches it on again.
    follow->SetEnabled(false);
}

void CheckPoint::StartLanding(CharacterBehavior& player) {
    if (GameManager* game = GameManager::Instance()) {
        game->Start(OnPlayerSpawned(Ref<CheckPoint>(this), Ref<CharacterBehavior>(&player)));
    }
}

// Static and working through references because the game manager runs it and can outlast both
// checkpoint and player. Each wait is followed by a new check before anything is used.
Routine CheckPoint::OnPlayerSpawned(Ref<CheckPoint> self, Ref<CharacterBehavior> player) {
    if (!self) co_return;
    co_await Seconds(self->fallingDownDelay);
    // The level may be gone by now; then nothing is left to land.
    if (!self || !player) co_return;
    Ref<QuilloController> controller = player->Controller();
    if (controller) controller->GravityActive(true);
    if (Camera* camera = Camera::Main()) {
        // Uses the player's position after the delay, not the checkpoint's, so the view is centred
        // on where the player really is.
        const Vec3 at = player->GetTransform().Position();
        camera->GetTransform().SetPosition(at - self->cameraDir * self->cameraDistance);
        camera->GetTransform().LookAt(at, axis::kUp);
    }
    // The condition holds its own copies of both references and also becomes true when either is
    // gone, so the routine cannot wait for ever on a destroyed controller.
    co_await Until([self, controller] { return !self || !controller || controller->State().IsGrounded(); });
    if (!self || !controller) co_return;
    self->FinishLanding(*controller);
}

void CheckPoint::FinishLanding(QuilloController& controller) {
    Camera* camera = Camera::Main();
    if (FollowTarget* follow = MainFollow()) {
        // The follower takes over the direction the camera has now, before it is enabled, so the
        // view does not jump when following begins.
        follow->SetDir(camera->GetTransform().Forward());
        follow->ForceFollowPlayer(true, false);
        follow->EnableFollow(true);
        follow->SetEnabled(true);
    }
    if (TouchOrbit* orbit = camera ? camera->Object().GetComponent<TouchOrbit>() : nullptr) {
        orbit->SetEnabled(allowTouchOrbit);
        orbit->RotationDone();
        // The orbit starts from the camera's present yaw; an angle left from before the respawn
        // would turn the view away.
        orbit->SetCurrentAngle(camera->GetTransform().EulerAngles().y);
        orbit->doubleRotate = false;
        orbit->RotationDamping = OrbitDamping();
    }
    controller.SetVectors();
    GameManager* game = GameManager::Instance();
    // A controller locked by the time it lands keeps its input forbidden, so a lock set during the
    // drop is not undone here.
    if (!controller.IsLocked) {
        if (InputManager* input = InputManager::Instance()) {
            input->ForbidInput = false;
            // Turning the view comes back only if the game allows it at present; without a game
            // manager it is allowed.
            input->ForbidRotation = game ? !game->CanRotateView : false;
        }
        if (game) game->CanMove = true;
    }
    // Sent last, so that those who listen find camera and controls already restored.
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerRespawn.Invoke();
}

float CheckPoint::OrbitDamping() const {
    // The default would replace the player's orbit-speed setting at every spawn.
    if (touchOrbitDamping == kDefaultOrbitDamping && HasPrefs()) {
        return Prefs().GetFloat("OrbitSpeed", kDefaultOrbitDamping);
    }
    return touchOrbitDamping;
}

}  // namespace sl
