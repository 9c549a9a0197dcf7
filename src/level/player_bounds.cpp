/*
 * Keeps the level bounds around the player and acts on bodies that drop below them or below the
 * screen. A child trigger box, taken from the level or created on waking, is resized and moved
 * every running step, and its extent is copied into the level manager's LevelBounds while the
 * player has support. The same bounds are shared by every body with this component, so the
 * player's instance moves them and the others just test against them.
 */
#include "level/player_bounds.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "perspective/camera/follow_target.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kBoundName = "PlayerBound";
// The bound box touches no volume on this layer, so it trips no section or portal.
constexpr std::string_view kBoundLayer = "UI";

/// 1 / s per axis, so a child of a scaled body still gets its size in world units; a flat axis
/// counts as unscaled.
Vec3 Inverse(Vec3 s) {
    // A scale of (2, 0, 4) gives (0.5, 1, 0.25); starting from 1 keeps a flat axis from dividing
    // by zero.
    Vec3 out(1.0f);
    for (int i = 0; i < 3; ++i) {
        if (s[i] != 0.0f) out[i] = 1.0f / s[i];
    }
    return out;
}
}  // namespace

void PlayerBounds::Describe(TypeInfo<PlayerBounds>& type) {
    type.Field("Below", &PlayerBounds::Below)
        .Field("ScreenBounds", &PlayerBounds::ScreenBounds)
        .Field("ScreenBoundBelowThreshold", &PlayerBounds::ScreenBoundBelowThreshold)
        .Field("_boundTm", &PlayerBounds::boundTm_)
        .Operation("OnRespawn", &PlayerBounds::OnRespawn);
}

void PlayerBounds::OnWake() {
    // A box assigned in the level is used as it is; the rest of the method builds one.
    if (boundTm_) {
        boundCollider_ = boundTm_->GetComponent<BoxCollider>();
        return;
    }
    Engine& engine = Engine::Current();
    SceneObject& bound = engine.CreateObject(std::string(kBoundName), Object().GetScene());
    bound.GetTransform().SetPosition(GetTransform().Position());
    bound.SetParent(&Object(), true);
    // The index is negative when the project has no such layer, and the box then keeps the layer
    // it was created with.
    if (const int layer = engine.Layers().Index(kBoundLayer); layer >= 0) bound.SetLayer(layer);
    // Local scale counts relative to the parent: under a body scaled by 2, a local 10 gives the
    // wanted 20.
    bound.GetTransform().SetLocalScale(Inverse(GetTransform().LocalScale()) * kBoundSize);
    BoxCollider& box = bound.AddComponent<BoxCollider>();
    box.SetIsTrigger(true);
    boundTm_ = &bound;
    boundCollider_ = &box;
}

void PlayerBounds::OnStart() {
    player_ = GetComponent<CharacterBehavior>();
    playerController_ = GetComponent<QuilloController>();
    boxCollider_ = GetComponent<BoxCollider>();
    renderer_ = Object().GetComponentInChildren<Renderer>();
    isPlayer_ = Object().CompareTag(kPlayerTag);
}

bool PlayerBounds::Running() const {
    GameManager* game = GameManager::Instance();
    if (!game || !game->InLevelRunning || !LevelManager::Instance() || !Camera::Main()) return false;
    // Other bodies are tested even while the player's input is forbidden or its movement is off.
    if (!isPlayer_) return true;
    const InputManager* input = InputManager::Instance();
    return !(input && input->ForbidInput) && game->CanMove;
}

void PlayerBounds::OnStep() {
    if (!Running()) return;
    LevelManager& level = *LevelManager::Instance();
    // Looked up again each step until the main camera has the component; until then the box keeps
    // its earlier size.
    if (!ft_) ft_ = Camera::Main()->Object().GetComponent<FollowTarget>();
    if (ft_ && boundTm_) SizeBoundBox();

    if (isPlayer_) {
        // A dead player carries the bounds along and skips the tests below, so it is not killed
        // again for falling.
        if (player_ && player_->BehaviorState().IsDead) {
            MoveLevelBounds();
            return;
        }
        // In the air the bounds stay where the player last had support. With a box 20 high centred
        // at height 5, the floor is -5, and a fall past it counts as leaving.
        const QuilloController* controller = playerController_.Get();
        if (controller && (controller->State().IsGrounded() || controller->LadderColliding()))
            MoveLevelBounds();
    }
    const Bounds bounds = level.LevelBounds;
    // Bounds of zero size mean none have been set, and every body would seem to be outside them.
    if (ApproxEqual(bounds.Size(), Vec3(0.0f))) return;

    if (Below != BoundsBehavior::Nothing && boxCollider_) {
        const float bottom = boxCollider_->Bounds().Min().y;
        const float floor = bounds.Min().y;
        if (bottom < floor) {
            // The body is lifted by exactly the missing height: a bottom at -6.5 under a floor at
            // -5 moves it up 1.5.
            ApplyBoundsBehavior(Below, GetTransform().Position() + Vec3(0.0f, floor - bottom, 0.0f));
            return;
        }
    }
    if (ScreenBounds && renderer_ && Below != BoundsBehavior::Nothing) {
        const Vec3 corner = renderer_->Bounds().Min();
        // The default threshold of -0.1 lets the lowest corner sink a tenth of the screen height
        // below the edge first.
        if (Camera::Main()->WorldToViewportPoint(corner).y < ScreenBoundBelowThreshold)
            ApplyBoundsBehavior(Below, GetTransform().Position());
    }
}

void PlayerBounds::SizeBoundBox() {
    const float far = LevelManager::Instance()->CullingFarDistance;
    const float distance = ft_->distance;
    const Vec3 inverse = Inverse(GetTransform().LocalScale());
    Transform& bound = boundTm_->GetTransform();
    bound.SetLocalScale(Vec3(kBoundSize * inverse.x, kBoundSize * inverse.y, far * inverse.z));
    // With a far distance of 100 and a camera distance of 12, the centre lies 38 ahead, so the box
    // runs from 12 behind the body to 88 ahead.
    bound.SetPosition(GetTransform().Position() + GetTransform().Forward() * (0.5f * far - distance));
}

void PlayerBounds::MoveLevelBounds() {
    LevelManager& level = *LevelManager::Instance();
    if (boundTm_ && boundCollider_) {
        level.LevelBounds = boundCollider_->Bounds();
        return;
    }
    level.LevelBounds = Bounds(GetTransform().Position(), level.LevelBounds.Size());
}

// Reads the box's transform where MoveLevelBounds reads its collider; the world scale serves as
// the size.
void PlayerBounds::OnRespawn() {
    LevelManager* level = LevelManager::Instance();
    if (!level || !boundTm_) return;
    const Transform& bound = boundTm_->GetTransform();
    level->LevelBounds = Bounds(bound.Position(), bound.LossyScale());
}

void PlayerBounds::ApplyBoundsBehavior(BoundsBehavior behavior, Vec3 constrainedPosition) {
    if (behavior == BoundsBehavior::Kill) {
        LevelManager* level = LevelManager::Instance();
        // The player and other characters die through the level manager; a body without a
        // character is just deactivated.
        if (isPlayer_) {
            if (level) level->KillPlayer(true, false);
        } else if (player_) {
            if (level) level->KillOther(player_.Get(), true, false);
        } else {
            Object().SetActive(false);
        }
    }
    GetTransform().SetPosition(constrainedPosition);
}

}  // namespace sl
