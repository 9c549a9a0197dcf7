/*
 * Drives the dog from three sides: OnStep looks for food and the player, trigger contacts set the
 * area and reach flags, and routines carry the delayed bark and the runs. A run and following both
 * write the dog's position, so StartFollowing stops the current run before it raises its flag. The
 * food is noticed only once; after following, the way back to it starts when the dog leaves its
 * area, where OnTriggerExit calls Barking and that schedules ReturnToEat.
 */
#include "world/creatures/dog.h"

#include <utility>

#include "core/sound/sound_manager.h"
#include "platform/animation/animation.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "player/quillo_controller.h"
#include "world/creatures/animal_bound.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
// Squared length below which an offset counts as none; the facing then takes a fixed direction.
constexpr float kNoOffset = 1e-10f;
constexpr Vec3 kNoOffsetFacing{1e-4f, 0.0f, 1e-5f};

Vec3 Horizontal(Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// No tolerance is added here: a turn counts as finished only at a measured angle of exactly zero.
bool SameRotation(Quat a, Quat b) {
    return QuatAngle(a, b) == 0.0f;
}
}  // namespace

void Dog::Describe(TypeInfo<Dog>& type) {
    type.Field("SomethingToEat", &Dog::SomethingToEat)
        .Field("RotateSpeed", &Dog::RotateSpeed)
        .Field("RunSpeed", &Dog::RunSpeed)
        .Field("DistanceToFood", &Dog::DistanceToFood)
        .Field("ReturnToEatDelay", &Dog::ReturnToEatDelay)
        .Field("Bound", &Dog::Bound)
        .Field("SleepZ", &Dog::SleepZ)
        .Field("VoiceEvent", &Dog::VoiceEvent)
        .Field("BarkingDelay", &Dog::BarkingDelay)
        .Field("RunSFX", &Dog::RunSFX)
        .Field("EatSFX", &Dog::EatSFX)
        .Field("VoiceSFX", &Dog::VoiceSFX)
        .Field("LickSFX", &Dog::LickSFX)
        .Field("runAnim", &Dog::runAnim)
        .Field("barkAnim", &Dog::barkAnim)
        .Field("eatAnim", &Dog::eatAnim)
        .Field("lickAnim", &Dog::lickAnim)
        .Operation("Barking", &Dog::Barking)
        .Operation("Eating", &Dog::Eating)
        .Operation("Licking", &Dog::Licking)
        .Operation("StopVoiceEvent", &Dog::StopVoiceEvent);
}

void Dog::OnWake() {
    animation_ = GetComponent<Animation>();
}

void Dog::OnEnable() {
    Barking();
    if (SceneObject* sleep = SleepZ.Get()) sleep->SetActive(false);
}

bool Dog::FoodThere() const {
    const SceneObject* food = SomethingToEat.Get();
    return food && food->ActiveSelf();
}

void Dog::CrossFade(const std::string& clip) {
    if (Animation* animation = animation_.Get()) animation->CrossFade(clip, kCrossFade);
}

void Dog::PlayClip(const AudioClip& clip) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (clip) {
        sound->PlaySound(clip, Object(), -1);
    } else {
        sound->StopSound(Object());
    }
}

Quat Dog::FacingToward(Vec3 point) const {
    const Vec3 offset = point - GetTransform().Position();
    const float length2 = glm::dot(offset, offset);
    return LookRotation(length2 < kNoOffset ? kNoOffsetFacing : Horizontal(offset));
}

// Ends the current run first, so the dog barks on the spot, and replaces a voice still waiting, so
// two delayed voices do not overlap. With food there it also schedules the run back to it.
void Dog::Barking() {
    StopRoutine(run_);
    run_ = {};
    CrossFade(barkAnim);
    StopRoutine(voice_);
    voice_ = Start(Voice());
    PlayClip(VoiceSFX);
    if (FoodThere()) Start(ReturnToEat());
}

// A delay of zero or less posts without waiting.
Routine Dog::Voice() {
    if (BarkingDelay > 0) co_await Seconds(BarkingDelay);
    if (!VoiceEvent.Empty()) VoiceEvent.Post(Object());
}

Routine Dog::ReturnToEat() {
    co_await Seconds(ReturnToEatDelay);
    // Raised until Eating, TargetLost or StartFollowing drops it. Meanwhile OnTriggerExit does not
    // bark, which would stop this run as the dog crosses the edge of its area.
    goingToEat_ = true;
    Run(SomethingToEat, DistanceToFood, [this] { Eating(); });
}

void Dog::Eating() {
    StopVoiceEvent();
    CrossFade(eatAnim);
    PlayClip(EatSFX);
    goingToEat_ = false;
}

void Dog::Licking() {
    StopVoiceEvent();
    CrossFade(lickAnim);
    PlayClip(LickSFX);
}

void Dog::StopVoiceEvent() {
    StopRoutine(voice_);
    voice_ = {};
    if (!VoiceEvent.Empty()) VoiceEvent.Stop(Object(), 0.0f);
}

void Dog::Run(Ref<SceneObject> target, float stopDistance, std::function<void()> done) {
    // Two runs at once would move the dog at double speed.
    StopRoutine(run_);
    run_ = Start(RunToTarget(target, stopDistance, std::move(done)));
}

void Dog::SayGoodByeToPlayer(Ref<SceneObject> bound, float stopDistance) {
    Run(bound, stopDistance, [this] { Barking(); });
}

void Dog::OnStep() {
    if (!player_) {
        if (SceneObject* player = Engine::Current().FindWithTag(kPlayerTag))
            player_ = player->GetComponent<QuilloController>();
    }
    // The order matters: when food appears and the dog may already follow, StartFollowing stops
    // the run that NoticeFood has just begun. The other way round, that run would start on top of
    // following.
    NoticeFood();
    StartFollowing();
    Follow();
}

void Dog::NoticeFood() {
    if (!FoodThere() || foodSeen_) return;
    // Never cleared, so food that is taken away and put back starts no second run from here.
    foodSeen_ = true;
    Run(SomethingToEat, DistanceToFood, [this] { Eating(); });
}

void Dog::StartFollowing() {
    const AnimalBound* bound = Bound.Get();
    // `inArea_` is the dog's own contact with the area, `PlayerIsIn` the player's. These
    // conditions only start the following; once begun it outlasts the player's exit and ends when
    // the dog itself leaves.
    if (!player_ || !FoodThere() || !bound || !inArea_ || !bound->PlayerIsIn || bound->PlayerIsInFirst)
        return;
    if (following_) return;
    StopRoutine(run_);
    run_ = {};
    turnBlend_ = 0.0f;
    following_ = true;
    // An interrupted run to food no longer counts; left set, it would make OnTriggerExit ignore
    // the dog leaving its area while following.
    goingToEat_ = false;
    followSoundOn_ = false;
}

void Dog::Follow() {
    const QuilloController* player = player_.Get();
    if (!player || !FoodThere() || !following_ || playerReached_) return;
    StopVoiceEvent();
    if (Animation* animation = animation_.Get(); animation && !animation->IsPlaying(runAnim))
        CrossFade(runAnim);
    if (!followSoundOn_) {
        followSoundOn_ = true;
        PlayClip(RunSFX);
    }
    Transform& transform = GetTransform();
    const Vec3 target = player->GetTransform().Position();
    const Quat facing = FacingToward(target);
    if (!SameRotation(transform.Rotation(), facing)) {
        // The slerp starts from the current rotation with a growing share, so the turn speeds up.
        // At RotateSpeed 2 and frames of 0.02 s the share grows by 0.04: nothing in the first
        // frame, then 0.04 of the angle left, then 0.08 of what remains.
        transform.SetRotation(Slerp(transform.Rotation(), facing, turnBlend_));
        turnBlend_ += Time::DeltaTime() * RotateSpeed;
    } else {
        turnBlend_ = 0.0f;
    }
    const Vec3 offset = Horizontal(target - transform.Position());
    // Normalizing an offset of zero length would put invalid numbers into the position.
    if (glm::dot(offset, offset) < kNoOffset) return;
    transform.SetPosition(transform.Position() + glm::normalize(offset) * RunSpeed * Time::DeltaTime());
}

// Works in two phases: the dog turns on the spot, then runs without turning further. The target's
// position is read anew each frame, so it may move; if it vanishes, the routine ends through
// TargetLost and `done` is not called.
Routine Dog::RunToTarget(Ref<SceneObject> target, float stopDistance, std::function<void()> done) {
    StopVoiceEvent();
    CrossFade(runAnim);
    PlayClip(RunSFX);
    Transform& transform = GetTransform();
    auto offsetTo = [&]() -> std::optional<Vec3> {
        const SceneObject* goal = target.Get();
        if (!goal) return std::nullopt;
        return Horizontal(goal->GetTransform().Position() - transform.Position());
    };
    std::optional<Vec3> direction = offsetTo();
    if (!direction) {
        TargetLost();
        co_return;
    }
    Quat goal = IdentityQuat();
    float t = 0.0f;
    while (!SameRotation(transform.Rotation(), goal)) {
        direction = offsetTo();
        if (!direction) {
            TargetLost();
            co_return;
        }
        goal = FacingToward(target->GetTransform().Position());
        transform.SetRotation(Slerp(transform.Rotation(), goal, t));
        t += Time::DeltaTime() * RotateSpeed;
        co_await NextFrame();
    }
    const Vec3 start = *direction;
    Vec3 current = *direction;
    float distance = glm::length(current);
    // The dot product turns negative once the target lies behind the starting direction, which
    // ends a run that has overshot. The test sees the offset measured before the latest step: with
    // a stop distance of 1 and steps of 0.2, a dog at 1.1 moves to 0.9, then to 0.7, and stops
    // there.
    while (distance > stopDistance && glm::dot(start, current) > 0.0f) {
        direction = offsetTo();
        if (!direction) {
            TargetLost();
            co_return;
        }
        current = *direction;
        distance = glm::length(current);
        // At distance zero there is no direction to divide out; the step is skipped and the dot
        // product of zero ends the loop.
        if (distance > 0.0f)
            transform.SetPosition(transform.Position() + current / distance * RunSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
    if (done) done();
}

void Dog::TargetLost() {
    // A run to food that is gone must not keep the dog "on its way" for good: that would
    // swallow every later exit from its area.
    goingToEat_ = false;
    PlayClip(AudioClip{});
}

// Stay sets the same flags as enter, because following may begin while the dog already touches the
// licking volume, when the enter has passed unused.
void Dog::Touching(Collider& other, bool entering) {
    const SceneObject& object = other.Object();
    if (object.CompareTag(kLickingTag) && following_) {
        playerReached_ = true;
        turnBlend_ = 0.0f;
        // Stay contacts repeat, and would restart the clip and its sound each time.
        if (entering) Licking();
    } else if (object.CompareTag(kBoundTag)) {
        inArea_ = true;
    }
}

void Dog::OnTriggerEnter(Collider& other) {
    Touching(other, true);
}

void Dog::OnTriggerStay(Collider& other) {
    Touching(other, false);
}

void Dog::OnTriggerExit(Collider& other) {
    const SceneObject& object = other.Object();
    if (object.CompareTag(kLickingTag) && following_) {
        playerReached_ = false;
        turnBlend_ = 0.0f;
        // Licking has put its own clip on the sound source, so Follow must start the run sound
        // again.
        followSoundOn_ = false;
    } else if (object.CompareTag(kBoundTag)) {
        inArea_ = false;
        // The area flag is already dropped by now; only the bark and the turn to the player are
        // left out on the way to food.
        if (goingToEat_) return;
        following_ = false;
        if (const QuilloController* player = player_.Get())
            GetTransform().SetRotation(FacingToward(player->GetTransform().Position()));
        Barking();
    }
}

}  // namespace sl
