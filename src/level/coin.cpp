/*
 * Runs an orb from the touch on its proxy box to its possible return. CoinProxy filters the touch
 * and calls OnGet, which scores, spawns the effect, hides the orb, launches the player and hands a
 * Boost to AfterBoost on the game manager. That routine waits out the delay, fires the triggers,
 * then waits for the landing to put the camera follow back. Orbs share one saved follow, so
 * overlapping flights restore the same values. OnPlayerDie undoes a take if the checkpoint counter
 * has not moved since.
 */
#include "level/coin.h"

#include <cmath>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "level/coin_sprite.h"
#include "level/particle_attractor.h"
#include "perspective/camera/follow_target.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/log.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kProxyLayer = "ChrProxy";
constexpr std::string_view kTrailName = "Trail_Sprite";

/// The camera follow as it was before the first launch of a flight, until a landing restores it;
/// a second orb in the same flight must not save the launch's own values.
struct FollowBeforeLaunch {
    Ref<FollowTarget> follow;
    bool followYAxis = false;
    float followYDelay = 0.0f;
    bool open = false;
};

FollowBeforeLaunch& SavedFollow() {
    static RunWide<FollowBeforeLaunch> saved;
    return *saved;
}

FollowTarget* MainFollow() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetComponent<FollowTarget>() : nullptr;
}

/// What the after-boost routine needs once the orb is hidden or gone.
struct Boost {
    Ref<QuilloController> controller;
    Ref<LevelManager> level;
    Ref<SceneObject> fx;
    Ref<ParticleAttractor> pal;
    std::vector<Ref<SceneObject>> triggers;
    float delay = 0.0f;
    bool followChanged = false;
    float followYDelay = -1.0f;
    bool followYOrg = false;
    float followYDelayOrg = 0.0f;
};

/// Runs on the game manager; ends when its level is gone (or, in a scene without a level manager,
/// its controller).
Routine AfterBoost(Boost boost) {
    // Remembered before the first wait, because an emptied reference looks the same as one that
    // was never set. The lambda refers to the routine's own Boost parameter, which lives as long
    // as the routine, not to the one in OnGet.
    const bool hadLevel = bool(boost.level);
    const auto gone = [&boost, hadLevel] { return hadLevel ? !boost.level : !boost.controller; };
    const double until = Time::Seconds() + boost.delay;
    // The wait also ends when the owner goes, so the test after it is needed before the scene is
    // touched.
    co_await Until([&gone, until] { return gone() || Time::Seconds() >= until; });
    if (gone()) co_return;
    if (QuilloController* controller = boost.controller.Get()) {
        if (SceneObject* trail = controller->Object().FindChild(kTrailName)) trail->SetActive(true);
        if (boost.fx && boost.pal) boost.pal->PullTo(&controller->Object());
    }
    if (GameManager* game = GameManager::Instance()) {
        for (const Ref<SceneObject>& trigger : boost.triggers) game->StartTrigger(trigger);
    }
    // A controller that is gone never lands; the wait then lasts until the level goes.
    co_await Until([&] { return gone() || (boost.controller && boost.controller->State().IsGrounded()); });
    if (gone() || !boost.followChanged) co_return;
    FollowTarget* follow = MainFollow();
    if (!follow) co_return;
    follow->followYAxis = boost.followYOrg;
    // Same test as in ChangeFollow: an orb with a negative FollowYDelay set no delay, so it has
    // none to put back. The x delay is kept.
    if (boost.followYDelay >= 0) follow->followDelay = Vec2(follow->followDelay.x, boost.followYDelayOrg);
    FollowBeforeLaunch& saved = SavedFollow();
    // Closing the record lets the next launch save fresh values; a record made for another
    // camera's follow stays open.
    if (saved.follow.Get() == follow) saved.open = false;
}
}  // namespace

void Coin::Describe(TypeInfo<Coin>& type) {
    type.Property("Index", &Coin::Index, &Coin::SetIndex)
        .Field("Effect", &Coin::Effect)
        .Field("SfxOnGet", &Coin::SfxOnGet)
        .Field("PointsToAdd", &Coin::PointsToAdd)
        .Field("Sprite", &Coin::Sprite)
        .Field("triggersWhenGet", &Coin::triggersWhenGet)
        .Field("VerticalBoostDelay", &Coin::VerticalBoostDelay)
        .Field("VerticalBoost", &Coin::VerticalBoost)
        .Field("FollowYDelay", &Coin::FollowYDelay)
        .Field("ActivateInitial", &Coin::ActivateInitial)
        .Operation("AddProxy", &Coin::AddProxy)
        .Operation("Hide", &Coin::Hide)
        .Operation("Show", &Coin::Show)
        .Operation("OnPlayerDie", &Coin::OnPlayerDie);
}

void Coin::AddProxy(Ref<SceneObject> proxy) {
    // Boxes are named after their walker; only the player's reports takes.
    if (!proxy || proxy->Name() != kPlayerTag) return;
    CoinProxy* reporter = proxy->GetComponent<CoinProxy>();
    if (!reporter) reporter = &proxy->AddComponent<CoinProxy>();
    reporter->CoinHost = this;
}

void Coin::OnEnable() {
    if (Sprite) Sprite->Object().SetActive(false);
    // Show enables the orb again, so without this flag a return would subscribe one more handler.
    if (listening_) return;
    listening_ = true;
    // Hidden orbs listen too: the return is what shows them again.
    if (LevelManager* level = LevelManager::Instance()) level->OnPlayerDie.Add(this, &Coin::OnPlayerDie);
}

void Coin::OnLateStep() {
    if (Camera* camera = Camera::Main()) GetTransform().SetRotation(camera->GetTransform().Rotation());
}

void Coin::OnGet(QuilloController& controller) {
    GameManager* game = GameManager::Instance();
    LevelManager* level = LevelManager::Instance();
    isEatByPlayer_ = controller.IsPlayer();
    if (isEatByPlayer_) {
        if (game) game->AddPoints(PointsToAdd);
        if (level) {
            // OnPlayerDie compares this with the counter at death; a take by a walker leaves it as
            // it was.
            checkPointCounter_ = level->CheckPointCounter();
            level->GetCoin(index_);
        }
    }
    if (SfxOnGet) {
        SoundManager* sound = SoundManager::Instance();
        if (sound && level) sound->PlaySound(SfxOnGet, level->Object(), -1);
    }
    fx_ = {};
    pal_ = {};
    if (Effect) {
        SceneObject& made = Engine::Current().Instantiate(*Effect);
        made.GetTransform().SetPositionAndRotation(GetTransform().Position(), IdentityQuat());
        fx_ = &made;
        pal_ = ParticleAttractor::FindIn(made);
        // No target for now; AfterBoost names the player as target once the delay is over.
        if (pal_) pal_->PullTo(nullptr);
    }
    Hide();
    if (!isEatByPlayer_) return;
    bool followChanged = false;
    if (VerticalBoost > 0) {
        followChanged = ChangeFollow();
        // A boost of 20 under gravity -30 gives lift 600 and a launch value of about 24.5. Taken
        // as a starting speed in free flight, that rises 600 / (2 * 30) = 10 units, half the
        // boost. Zero or upward gravity gives no positive lift and must not reach the square root.
        const float lift = -VerticalBoost * controller.Parameters().Gravity;
        if (lift > 0) {
            controller.SetVerticalForce(std::sqrt(lift));
        } else {
            log::Warn("{}: no launch under a gravity that is not downward", Object().Path());
        }
    }
    if (!game) return;
    Boost boost;
    boost.controller = &controller;
    boost.level = level;
    boost.fx = fx_;
    boost.pal = pal_;
    boost.triggers = triggersWhenGet;
    boost.delay = VerticalBoostDelay;
    boost.followChanged = followChanged;
    boost.followYDelay = FollowYDelay;
    boost.followYOrg = followYOrg_;
    boost.followYDelayOrg = followYDelayOrg_;
    game->Start(AfterBoost(std::move(boost)));
}

bool Coin::ChangeFollow() {
    FollowTarget* follow = MainFollow();
    if (!follow) return false;
    FollowBeforeLaunch& saved = SavedFollow();
    // With a camera y delay of 0.1, a first orb with FollowYDelay 0.5 saves 0.1 and sets 0.5. A
    // second orb before the landing finds the record open and keeps 0.1, where a fresh save would
    // store 0.5 as the value to restore. A different follow starts a new record.
    if (!saved.open || saved.follow.Get() != follow) {
        saved.follow = follow;
        saved.followYAxis = follow->followYAxis;
        saved.followYDelay = follow->followDelay.y;
        saved.open = true;
    }
    followYOrg_ = saved.followYAxis;
    followYDelayOrg_ = saved.followYDelay;
    follow->followYAxis = true;
    if (FollowYDelay >= 0) follow->followDelay = Vec2(follow->followDelay.x, FollowYDelay);
    return true;
}

void Coin::Hide() {
    Object().SetActive(false);
    const LevelManager* level = LevelManager::Instance();
    if (level && level->GCWhenGetItem && GameManager::Instance()) GameManager::GarbageCollection();
}

void Coin::Show() {
    Object().SetActive(true);
}

void Coin::OnPlayerDie() {
    LevelManager* level = LevelManager::Instance();
    // Taken at counter 2, the orb returns on a death at 2 and stays away at 3; -1 means the player
    // has not taken it.
    if (!level || checkPointCounter_ < 0 || checkPointCounter_ != level->CheckPointCounter()) return;
    // An orb that is already back stops here, so a second death doesn't take the points away
    // again.
    if (Object().ActiveSelf()) return;
    Show();
    if (!isEatByPlayer_) return;
    if (GameManager* game = GameManager::Instance()) game->AddPoints(-PointsToAdd);
    level->RestoreCoin(index_);
}

void CoinProxy::Describe(TypeInfo<CoinProxy>& type) {
    type.Field("CoinHost", &CoinProxy::CoinHost);
}

void CoinProxy::OnTriggerEnter(Collider& other) {
    SceneObject& object = other.Object();
    if (object.Layer() != Engine::Current().Layers().Index(kProxyLayer)) return;
    const SceneObject* parent = object.Parent();
    const bool players = parent && parent->CompareTag(kPlayerTag);
    // The player's proxy must meet the box named for the player; another proxy must carry the
    // box's own name. A proxy named "Walker" is thus refused by a box named "Player".
    if (players ? Object().Name() != kPlayerTag : object.Name() != Object().Name()) return;
    QuilloController* controller = object.GetComponentInParent<QuilloController>();
    Coin* host = CoinHost.Get();
    if (controller && host) host->OnGet(*controller);
}

}  // namespace sl
