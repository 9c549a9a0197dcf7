/*
 * Carries the player through death, respawn, stepping back to an earlier platform and leaving the
 * level. Public calls check their preconditions and start routines that hold the player, wait and
 * then place it at a checkpoint. While the player walks, SetCheckPointStart records the ground's
 * bounds, SetCheckPoint moves the current checkpoint inside them, and SetResetPoint copies that
 * checkpoint into a bounded list that RestoreLastPoint steps back through. The canResetPoint_ flag
 * keeps the checkpoint still and blocks a second restore while one is running. Objects can vanish
 * during a wait, so routines look them up or test them again afterwards.
 */
#include <charconv>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/loading_scene_manager.h"
#include "level/check_point.h"
#include "online/data_manager.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/pseudo_perspective.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "story/fragment.h"
#include "ui/gui_manager.h"

// Death, respawn, the level exit, the moving checkpoint and the ring of reset points.

namespace sl {

namespace {

constexpr std::string_view kKilledCountKey = "PlayerKilledCount";
constexpr std::string_view kFragmentListKey = "FragmentList";
constexpr std::string_view kDefaultExitScene = "StartScreen";
constexpr std::string_view kModelsTag = "Models";
constexpr std::string_view kBoatTag = "BoatChapter2";
constexpr float kCheckPointLift = 0.001f;

/// Takes a walker off the projection platform its controller stands on.
void LeaveProjectionPlatform(CharacterBehavior& character) {
    // KillPlayerCo, KillOtherCo and RestoreLastPointCo call this before Kill or ResetPosition, so
    // the ground is read before either can change it. In the air, or on ground without a
    // PseudoPerspective, nothing happens.
    QuilloController* controller = character.Controller();
    SceneObject* ground = controller ? controller->StandingOn() : nullptr;
    if (PseudoPerspective* platform = ground ? ground->GetComponent<PseudoPerspective>() : nullptr)
        platform->RemoveChr(&character.Object());
}

/// Stops the camera follow and the player's input while the player is away.
void HoldPlayer() {
    // Each part is optional: a missing camera, input manager or game manager skips only its own
    // step. The routines that call this clear the controller's IsLocked themselves once
    // respawnDelay has passed.
    if (Camera* camera = Camera::Main()) {
        if (FollowTarget* follow = camera->GetComponent<FollowTarget>()) {
            follow->EnableFollow(false);
            follow->SetEnabled(false);
        }
    }
    if (InputManager* input = InputManager::Instance()) {
        input->ForbidInput = true;
        input->ForbidRotation = true;
    }
    if (GameManager* game = GameManager::Instance()) game->FreezeCharacter();
}

void HideTrail(CharacterBehavior& player) {
    if (SceneObject* trail = player.TrailEffect.Get()) trail->SetActive(false);
}

// Text of nothing but blanks gives an empty string. For "  7 ", first and last are both 2, so one
// character, "7", is kept.
std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

/// Puts the fragments of "FragmentList" back into the pack; a twin that only shows the video wall
/// is hidden for each.
void RestoreTakenFragments(const std::vector<Ref<Fragment>>& fragments) {
    GameManager* game = GameManager::Instance();
    if (fragments.empty() || (game && game->DeletePlayerPrefs) || !Prefs().HasKey(kFragmentListKey)) return;
    const std::string list = Prefs().GetString(kFragmentListKey);
    std::size_t from = 0;
    // The bound includes list.size() so that an empty last piece still ends the loop normally. For
    // "3,5" the pieces are "3" and "5", after which from is 4, past the size of 3. Since from
    // advances before the checks below, a skipped piece cannot stall the loop.
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string piece = Trim(std::string_view(list).substr(from, comma - from));
        from = comma + 1;
        int id = 0;
        auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
        // The whole piece must be a number that fits an int: "12x" leaves end at the x and is
        // skipped, as is an overflowing value.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) continue;
        // The id is an index into fragments. The sign is tested before the cast, which would turn
        // -1 into a huge index.
        if (id < 0 || std::size_t(id) >= fragments.size() || !fragments[std::size_t(id)]) continue;
        Fragment& taken = *fragments[std::size_t(id)];
        taken.PutIntoPack();
        // Only the first twin with the same VideoId and PartId is hidden; the taken fragment
        // itself is passed over.
        for (const Ref<Fragment>& other : fragments) {
            Fragment* twin = other.Get();
            if (twin && twin != &taken && twin->onlyShowVideoWall && twin->VideoId == taken.VideoId &&
                twin->PartId == taken.PartId) {
                twin->Object().SetActive(false);
                break;
            }
        }
    }
}

}  // namespace

void LevelManager::SetCheckPointStart(Vec3 pos) {
    CheckPoint* checkPoint = CurrentCheckPoint();
    if (!checkPoint || checkPoint->fixedPosition) return;
    // Zero tells SetCheckPoint that this ground has not been counted yet.
    checkPointPlatformCenter_ = Vec3(0.0f);
    QuilloController* controller = PlayerController();
    SceneObject* ground = controller ? controller->StandingOn() : nullptr;
    Collider* collider = ground ? ground->GetComponent<Collider>() : nullptr;
    if (!collider) {
        // An empty area: the checkpoint stays until the player lands on ground with a collider.
        checkPointPlatformBounds_ = Bounds(Vec3(0.0f), Vec3(0.0f));
        // Being in the air is normal and stays silent; only ground without a collider is reported.
        if (ground)
            log::Warn("{}: the ground has no collider; the checkpoint does not follow", ground->DebugName());
        return;
    }
    checkPointPlatformBounds_ = collider->Bounds();
}

// Moves the current checkpoint along with the player, within the bounds stored by
// SetCheckPointStart. A fixed checkpoint, a running restore or a player without ground leaves it
// where it is.
void LevelManager::SetCheckPoint(Vec3 pos, Vec3 cameraDir, Vec3 offset) {
    CheckPoint* checkPoint = CurrentCheckPoint();
    QuilloController* controller = PlayerController();
    if (!checkPoint || checkPoint->fixedPosition || !canResetPoint_ || !controller ||
        !controller->StandingOn())
        return;
    const Vec3 min = checkPointPlatformBounds_.Min();
    const Vec3 max = checkPointPlatformBounds_.Max();
    // Keeps the checkpoint away from the platform's edges. With x bounds 0 to 10 and a border of
    // 1, x must lie strictly between 1 and 9; z works the same and height is not tested. Empty
    // bounds accept no position as long as the border is not negative.
    const float border = checkPointPlatformBoundBorder;
    if (!(min.x + border < pos.x && pos.x < max.x - border && min.z + border < pos.z &&
          pos.z < max.z - border))
        return;
    // The first accepted position on this ground raises the counter; storing a non-zero centre
    // stops later calls from raising it again.
    if (checkPointPlatformCenter_ == Vec3(0.0f)) {
        checkPointPlatformCenter_ = checkPointPlatformBounds_.Center();
        ++checkPointCounter_;
    }
    checkPoint->GetTransform().SetPosition(pos + Vec3(0.0f, kCheckPointLift, 0.0f) + offset);
    checkPoint->cameraDir = cameraDir;
    if (CharacterBehavior* player = Player())
        checkPoint->playerOrientation = player->GetTransform().LocalEulerAngles().y;
}

// Remembers where to return to. When there is a current checkpoint, its position and camera
// direction replace the arguments, so a point normally follows what SetCheckPoint accepted. The
// boat never becomes a reset point.
void LevelManager::SetResetPoint(SceneObject* standon, Vec3 pos, Vec3 cameraDir) {
    if (standon && standon->CompareTag(kBoatTag)) return;
    // The trimming below relies on a positive length: zero would keep erasing from an empty list,
    // and a negative value would become a huge size.
    if (ResetListLength <= 0) {
        log::Warn("{}: ResetListLength {} keeps no reset point", DebugName(), ResetListLength);
        return;
    }
    if (CheckPoint* checkPoint = CurrentCheckPoint()) {
        pos = checkPoint->GetTransform().Position();
        cameraDir = checkPoint->cameraDir;
    }
    // Looked up on first need and then kept, as each point also records the models' local scale
    // and world position for RestoreLastPointCo to put back.
    if (!sceneModelTm_ && Engine::Exists()) sceneModelTm_ = Engine::Current().FindWithTag(kModelsTag);
    ResetPoint point;
    point.StandOn = standon;
    point.Position = pos;
    point.CameraDir = cameraDir;
    point.ModelScale = Vec3(0.0f);
    point.ModelPosition = Vec3(0.0f);
    if (SceneObject* models = sceneModelTm_.Get()) {
        point.ModelScale = models->GetTransform().LocalScale();
        point.ModelPosition = models->GetTransform().Position();
    }
    // Staying on the same object refreshes the newest point, so consecutive entries differ in
    // StandOn and one step back leads to another platform.
    if (!resetPoints_.empty() && resetPoints_.back().StandOn == point.StandOn) {
        resetPoints_.back() = point;
        return;
    }
    while (resetPoints_.size() >= std::size_t(ResetListLength)) resetPoints_.erase(resetPoints_.begin());
    // Room has been made by dropping the oldest: with a length of 3, adding D to A, B, C leaves B,
    // C, D.
    resetPoints_.push_back(point);
}

void LevelManager::ClearResetPoints() {
    resetPoints_.clear();
}

// Needs two points, since the newest is discarded. With A and B stored, B is removed and A is
// restored but stays in the list, so another restore needs a new point first.
void LevelManager::RestoreLastPoint() {
    if (!canResetPoint_ || resetPoints_.size() < 2 || !Player() || !Camera::Main()) return;
    canResetPoint_ = false;
    // The newest point is the platform the player is on now; the one before becomes the newest.
    resetPoints_.pop_back();
    Start(RestoreLastPointCo());
}

Routine LevelManager::RestoreLastPointCo() {
    // A copy, so changes to the list during the wait cannot affect it.
    const ResetPoint point = resetPoints_.back();
    CharacterBehavior* player = Player();
    if (!player) {
        // The flag was cleared by RestoreLastPoint; leaving without setting it would block later
        // restores and checkpoint moves.
        canResetPoint_ = true;
        co_return;
    }
    LeaveProjectionPlatform(*player);
    player->ResetPosition();
    HideTrail(*player);
    HoldPlayer();
    CheckPoint* checkPoint = CurrentCheckPoint();
    // With a fixed checkpoint neither it nor the models are moved, and the player goes back to
    // that checkpoint.
    if (checkPoint && !checkPoint->fixedPosition) {
        if (SceneObject* models = sceneModelTm_.Get()) {
            models->GetTransform().SetLocalScale(point.ModelScale);
            models->GetTransform().SetPosition(point.ModelPosition);
        }
        checkPoint->GetTransform().SetPosition(point.Position);
        checkPoint->cameraDir = point.CameraDir;
    }
    co_await Seconds(respawnDelay);
    if (QuilloController* controller = PlayerController()) controller->IsLocked = false;
    checkPoint = CurrentCheckPoint();
    player = Player();
    if (checkPoint && player) {
        checkPoint->PrepareCamera();
        checkPoint->ResetPlayerPosition(player);
    }
    canResetPoint_ = true;
}

Routine LevelManager::SpawnPlayer(Ref<LevelManager> self) {
    // Waits only if both values are positive, and then for their sum: 0.5 and 1 give 1.5 seconds,
    // while 0.5 and 0 give no wait.
    if (self->SpawnPlayerDelayAfterFade > 0 && self->IntroFadeDuration > 0)
        co_await Seconds(self->SpawnPlayerDelayAfterFade + self->IntroFadeDuration);
    // Hosted by the game manager: the level may be gone by now.
    if (!self) co_return;
    CheckPoint* spawn = self->DebugSpawn.Get();
    const int index = self->currentCheckPointIndex_;
    // DebugSpawn wins and leaves the current checkpoint unchanged; otherwise the stored index is
    // range-checked and made current.
    if (!spawn && index != kNoCheckPoint && index >= 0) {
        if (std::size_t(index) < self->checkpoints_.size()) {
            spawn = self->checkpoints_[std::size_t(index)].Get();
            self->SetCurrentCheckPoint(spawn);
        } else {
            log::Warn("{}: no checkpoint {} to spawn at", self->DebugName(), index);
        }
    }
    if (CharacterBehavior* player = self->Player(); spawn && player) spawn->SpawnPlayer(player);
    if (GUIManager* gui = GUIManager::Instance()) gui->SetMobileControlsActive(true);
    co_await NextFrame();
    if (!self) co_return;
    RestoreTakenFragments(self->Fragments());
}

// A player already dead is ignored, so repeated hits during one death are counted once. The count
// is saved before the routine starts.
void LevelManager::KillPlayer(bool outOfBound, bool squeeze) {
    CharacterBehavior* player = Player();
    if (player && player->BehaviorState().IsDead) return;
    ++playerKilledCount_;
    Prefs().SetInt(kKilledCountKey, playerKilledCount_);
    if (DataManager* data = DataManager::Instance()) data->TrackDeadData(playerKilledCount_);
    if (!touchOrbit_) {
        if (Camera* camera = Camera::Main()) touchOrbit_ = camera->GetComponent<TouchOrbit>();
    }
    // A turn in progress is closed first, listeners before RotationDone, and only then is the
    // orbit disabled.
    if (TouchOrbit* orbit = touchOrbit_.Get(); orbit && orbit->InRotation()) {
        orbit->OnDirChanged.Invoke();
        orbit->RotationDone();
        orbit->SetEnabled(false);
    }
    Start(KillPlayerCo(outOfBound, squeeze));
}

Routine LevelManager::KillPlayerCo(bool outOfBound, bool squeeze) {
    Ref<CharacterBehavior> player = Player();
    if (!player) co_return;
    LeaveProjectionPlatform(*player);
    player->Kill(squeeze);
    HideTrail(*player);
    HoldPlayer();
    OnPlayerDie.Invoke();
    // Listeners of OnPlayerDie may have removed the player.
    if (!player) co_return;
    if (squeeze) player->Object().SetActive(false);
    co_await Seconds(respawnDelay);
    if (!player) co_return;
    if (QuilloController* controller = PlayerController()) controller->IsLocked = false;
    // DebugSpawn comes before the current checkpoint; with neither, the routine ends here.
    CheckPoint* spawn = DebugSpawn.Get();
    if (!spawn && currentCheckPointIndex_ != kNoCheckPoint) spawn = CurrentCheckPoint();
    if (!spawn) co_return;
    spawn->PrepareCamera();
    spawn->SpawnPlayer(player.Get());
}

void LevelManager::KillOther(CharacterBehavior* chr, bool outOfBound, bool squeeze) {
    if (!chr || chr->BehaviorState().IsDead) return;
    Start(KillOtherCo(Ref<CharacterBehavior>(chr), outOfBound, squeeze));
}

// Unlike the player's death, this touches no camera, input, count or checkpoint; the character
// respawns itself if it outlives the delay.
Routine LevelManager::KillOtherCo(Ref<CharacterBehavior> chr, bool outOfBound, bool squeeze) {
    if (!chr) co_return;
    LeaveProjectionPlatform(*chr);
    chr->Kill(squeeze);
    co_await Seconds(respawnDelay);
    if (chr) chr->Respawn();
}

void LevelManager::GotoLevel(std::string levelName) {
    GUIManager* gui = GUIManager::Instance();
    if (gui && OutroFadeDuration > 0) gui->FaderOn(true, OutroFadeDuration);
    Start(GotoLevelCo(std::move(levelName)));
}

Routine LevelManager::GotoLevelCo(std::string levelName) {
    if (CharacterBehavior* player = Player()) player->Disable();
    // At time scale zero the load follows without waiting for the fade. Otherwise the wait lasts
    // as long as the fade begun in GotoLevel, or one frame if there is none.
    if (Time::TimeScale() > 0) {
        if (OutroFadeDuration > 0)
            co_await Seconds(OutroFadeDuration);
        else
            co_await NextFrame();
    }
    if (GameManager* game = GameManager::Instance()) game->UnPause(true, true, true);
    LoadingSceneManager::LoadScene(levelName.empty() ? std::string(kDefaultExitScene) : levelName, true,
                                   false, false);
}

}  // namespace sl
