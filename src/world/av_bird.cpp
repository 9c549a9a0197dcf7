/*
 * Runs a bird that idles on the ground, takes off when disturbed, and can be killed, revived and
 * paused. Enabling it collects its components, revives it if dead and restores a saved place.
 * While it stands, each step may start a random idle behaviour; disturbances stop the current
 * flight and message the controller object to find a new target. The flags for ground, flight,
 * landing, death and pause are shared by these paths, and death blocks most of them until Revive.
 */
#include "world/av_bird.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/sound/sound_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/math/json_text.h"
#include "platform/math/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "world/creatures/ambient_event.h"

namespace sl {

namespace {
constexpr std::string_view kGroundTargetTag = "av_groundTarget";
constexpr std::string_view kPerchTargetTag = "av_perchTarget";
/// About one idle behaviour every three seconds.
constexpr float kBehaviourRate = 0.33f;
constexpr Vec3 kDeadBoxSize{0.1f, 0.01f, 0.1f};

// Without a game manager the saved place may be used; with one, its DeletePlayerPrefs flag rules
// it out.
bool SavingAllowed() {
    const GameManager* game = GameManager::Instance();
    return !game || !game->DeletePlayerPrefs;
}
}  // namespace

void av_Bird::Describe(TypeInfo<av_Bird>& type) {
    type.Field("songEvents", &av_Bird::songEvents)
        .Field("flyEvent", &av_Bird::flyEvent)
        .Field("songs", &av_Bird::songs)
        .Field("flyAway1", &av_Bird::flyAway1)
        .Field("flyAway2", &av_Bird::flyAway2)
        .Field("songVolume", &av_Bird::songVolume)
        .Field("flyVolume", &av_Bird::flyVolume)
        .Field("fleeCrows", &av_Bird::fleeCrows)
        .Field("flyDragScale", &av_Bird::flyDragScale)
        .Operation("Landing", &av_Bird::Landing)
        .Operation("FlyAway", &av_Bird::FlyAway)
        .Operation("AbortFlyToTarget", &av_Bird::AbortFlyToTarget)
        .Operation("CrowIsClose", &av_Bird::CrowIsClose)
        .Operation("KillBird", &av_Bird::KillBird)
        .Operation("Revive", &av_Bird::Revive)
        .Operation("PauseBird", &av_Bird::PauseBird)
        .Operation("UnPauseBird", &av_Bird::UnPauseBird)
        .Operation("PlaySong", &av_Bird::PlaySong)
        .Operation("ResetHopInt", &av_Bird::ResetHopInt)
        .Operation("ResetFlyingLandingVariables", &av_Bird::ResetFlyingLandingVariables);
}

// The box is measured only while the bird is alive, because KillBird overwrites its centre and
// size.
void av_Bird::TakeParts() {
    box_ = GetComponent<BoxCollider>();
    // A dead bird's box is its fallen one; the revival puts the standing one back.
    if (const BoxCollider* box = box_.Get(); box && !dead_) {
        boxCenter_ = box->Center();
        boxSize_ = box->Size();
    }
    solid_ = GetComponent<SphereCollider>();
    animator_ = GetComponent<Animator>();
    audio_ = GetComponent<AudioSource>();
    body_ = GetComponent<Rigidbody>();
}

void av_Bird::OnEnable() {
    // Must come first: the animator call and Revive below work on the parts collected here.
    TakeParts();
    // A bird without a controller gets the same defaults that SetController applies when the
    // controller is cleared.
    if (!controller_) {
        birdScale_ = 1.0f;
        collideWithObjects_ = false;
    }
    SetAnimFloat("IdleAgitated", agitationLevel_);
    if (dead_) Revive();
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnPrefsClear.Add(this, &av_Bird::ClearSaved);
        subscribed_ = true;
    }
    RestoreSavedPlace();
}

void av_Bird::OnDisable() {
    if (LevelManager* level = LevelManager::Instance(); level && subscribed_)
        level->OnPrefsClear.RemoveAll(*this);
    subscribed_ = false;
}

// Applies to objects with the bird's tag only. Position and rotation are read independently, so
// one can be restored without the other.
void av_Bird::RestoreSavedPlace() {
    if (!Object().CompareTag(kTag) || !SavingAllowed()) return;
    const PrefStore& prefs = Prefs();
    Transform& transform = GetTransform();
    // Text that does not read as a vector or rotation counts as no key.
    if (prefs.HasKey(kTargetKey)) {
        if (auto position = Vec3FromJsonText(prefs.GetString(kTargetKey))) transform.SetPosition(*position);
    }
    if (prefs.HasKey(kRotationKey)) {
        if (auto rotation = QuatFromJsonText(prefs.GetString(kRotationKey))) transform.SetRotation(*rotation);
    }
}

// Also ends the subscription, so a further clear reaches this bird only after it has been enabled
// again.
void av_Bird::ClearSaved() {
    PrefStore& prefs = Prefs();
    prefs.DeleteKey(kTargetKey);
    prefs.DeleteKey(kRotationKey);
    if (LevelManager* level = LevelManager::Instance()) level->OnPrefsClear.RemoveAll(*this);
    subscribed_ = false;
}

void av_Bird::OnStep() {
    if (onGround_ && !paused_ && !dead_) IdleStep();
}

void av_Bird::IdleStep() {
    idle_ = InState(kIdleState);
    // A standing bird is held kinematic so that physics cannot push it; this also settles it again
    // after UnPauseBird has released the body.
    if (Rigidbody* body = body_.Get(); body && !body->IsKinematic()) body->SetIsKinematic(true);
    if (!idle_) return;
    Random& random = Random::Default();
    // The chance scales with frame time: a 0.02 second frame gives 0.02 * 0.33 = 0.0066, which
    // over 50 such frames comes to about 0.33 a second at any frame rate. Only frames in the idle
    // state draw.
    if (Time::DeltaTime() * kBehaviourRate <= random.Value()) return;
    const float r = random.Value();
    // One draw picks the behaviour: below 0.3 sings, up to 0.5 pecks, up to 0.6 preens and up to
    // 0.7 ruffles, so 0.55 preens. From 0.7 on the initial value stands and the bird sings. Hops
    // are not drawn here.
    birdBehaviors behavior = birdBehaviors::sing;
    if (r < 0.3f) {
        behavior = birdBehaviors::sing;
    } else if (r < 0.5f) {
        behavior = birdBehaviors::peck;
    } else if (r < 0.6f) {
        behavior = birdBehaviors::preen;
    } else if (r < 0.7f) {
        behavior = birdBehaviors::ruffle;
    }
    DisplayBehavior(behavior);
    SetAnimFloat("IdleAgitated", random.Value());
}

// Contact with another object carrying the bird's tag sends this one off.
void av_Bird::OnTriggerEnter(Collider& other) {
    if (other.Object().CompareTag(kTag)) FlyAway();
}

// Leaving the ground or perch target's volume means the standing place is lost. In the air the
// same exit is ignored, since a flying bird passes through such volumes.
void av_Bird::OnTriggerExit(Collider& other) {
    const SceneObject& object = other.Object();
    if (onGround_ && (object.CompareTag(kGroundTargetTag) || object.CompareTag(kPerchTargetTag))) FlyAway();
}

void av_Bird::DisplayBehavior(birdBehaviors behavior) {
    // Stays false until IdleStep finds the animator back in its idle state.
    idle_ = false;
    switch (behavior) {
        case birdBehaviors::sing:
            SetAnimTrigger("sing");
            PlaySong();
            break;
        case birdBehaviors::preen:
            SetAnimTrigger("preen");
            break;
        case birdBehaviors::ruffle:
            SetAnimTrigger("ruffle");
            break;
        case birdBehaviors::peck:
            SetAnimTrigger("peck");
            break;
        case birdBehaviors::hopForward:
            // Hops use an integer, not a trigger: 1 forward, -1 backward, -2 left, 2 right. It
            // keeps its value until ResetHopInt puts it back to 0.
            animator_ ? animator_->SetInteger("hop", 1) : void();
            break;
        case birdBehaviors::hopBackward:
            animator_ ? animator_->SetInteger("hop", -1) : void();
            break;
        case birdBehaviors::hopLeft:
            animator_ ? animator_->SetInteger("hop", -2) : void();
            break;
        case birdBehaviors::hopRight:
            animator_ ? animator_->SetInteger("hop", 2) : void();
            break;
    }
}

// The ambient event and the audio clip are independent; a bird with both set plays both.
void av_Bird::PlaySong() {
    if (dead_) return;
    if (!songEvents.empty()) PostAmbient(songEvents.front().Get());
    if (songs.empty()) return;
    // The upper bound has to be exclusive for the index to stay inside the list: three songs give
    // 0 to 2.
    const AudioClip& song =
        songs[static_cast<std::size_t>(Random::Default().Range(0, static_cast<int>(songs.size())))];
    if (song) PlayOnce(song, songVolume);
}

// For unit vectors in the horizontal plane this is the sine of the signed angle between them, not
// an angle in degrees. Forward (0, 0, 1) with a target along (1, 0, 0) gives 1, along (-1, 0, 0)
// gives -1, and straight ahead or straight behind gives 0.
float av_Bird::FindBankingAngle(Vec3 birdForward, Vec3 dirToTarget) {
    return glm::dot(glm::cross(birdForward, dirToTarget), axis::kUp);
}

void av_Bird::ResetHopInt() {
    if (Animator* animator = animator_.Get()) animator->SetInteger("hop", 0);
}

void av_Bird::ResetFlyingLandingVariables() {
    flying_ = false;
    landing_ = false;
}

void av_Bird::SetController(Ref<SceneObject> controller) {
    controller_ = controller;
    if (!controller_) {
        birdScale_ = 1.0f;
        collideWithObjects_ = false;
    }
}

void av_Bird::CrowIsClose() {
    if (fleeCrows && !dead_) Flee(Vec3(0.0f));
}

// The running flight is stopped before the controller is asked for a target, so two flights never
// steer the bird at once. Without a controller the bird only drops its current flight.
void av_Bird::FlyAway() {
    if (dead_) return;
    StopRoutine(kFlightRoutine);
    SetAnimBool("landing", false);
    if (SceneObject* controller = controller_.Get()) controller->SendMessage("BirdFindTarget", &Object());
}

// Clears what a flight may have left behind, the solid collider, the animator's landing and
// steering values and the tilt, before asking for a new target. On a dead bird the last call does
// nothing, which lets KillBird use this for its clean-up.
void av_Bird::AbortFlyToTarget() {
    StopRoutine(kFlightRoutine);
    SetSolid(false);
    SetAnimBool("landing", false);
    SetAnimFloat("flyingDirectionX", 0.0f);
    Level();
    FlyAway();
}

void av_Bird::KillBird() {
    if (dead_) return;
    // The controller gets the position as an array of x, y and z.
    if (SceneObject* controller = controller_.Get()) {
        const Vec3 at = GetTransform().Position();
        controller->SendMessage("FeatherEmit", Value(Value::Array{at.x, at.y, at.z}));
    }
    SetAnimTrigger("die");
    if (Animator* animator = animator_.Get()) animator->ApplyRootMotion = false;
    idle_ = false;
    flying_ = false;
    landing_ = false;
    onGround_ = false;
    // Set before AbortFlyToTarget, whose FlyAway would otherwise ask the controller for a new
    // target for a dead bird.
    dead_ = true;
    AbortFlyToTarget();
    StopAllRoutines();
    EndSettle();
    // The trigger becomes a small solid box so the body can come to rest on the ground once
    // gravity takes over. At scale 2 it measures 0.2 by 0.02 by 0.2.
    if (BoxCollider* box = box_.Get()) {
        box->SetIsTrigger(false);
        box->SetCenter(Vec3(0.0f));
        box->SetSize(kDeadBoxSize * birdScale_);
    }
    if (Rigidbody* body = body_.Get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
}

void av_Bird::KillBirdWithForce(Vec3 force) {
    if (dead_) return;
    KillBird();
    // Has to follow KillBird, which makes the body non-kinematic; a kinematic body does not
    // respond to forces.
    if (Rigidbody* body = body_.Get()) body->AddForce(force);
}

// Undoes the fallen box and the gravity, then asks the controller for a target. The box values
// come from the last TakeParts made while the bird was alive.
void av_Bird::Revive() {
    if (!dead_) return;
    if (BoxCollider* box = box_.Get()) {
        box->SetCenter(boxCenter_);
        box->SetSize(boxSize_);
        box->SetIsTrigger(true);
    }
    onGround_ = false;
    dead_ = false;
    flying_ = false;
    landing_ = false;
    idle_ = true;
    if (Rigidbody* body = body_.Get()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
    }
    PlayState(kIdleState);
    if (SceneObject* controller = controller_.Get()) controller->SendMessage("BirdFindTarget", &Object());
}

void av_Bird::PauseBird() {
    if (dead_) return;
    if (Animator* animator = animator_.Get()) {
        savedAnimatorSpeed_ = animator->Speed;
        animator->Speed = 0.0f;
    }
    if (Rigidbody* body = body_.Get()) {
        // Read before the body turns kinematic, while it still carries its flight velocity.
        if (!body->IsKinematic()) savedVelocity_ = body->Velocity();
        body->SetIsKinematic(true);
    }
    if (AudioSource* audio = audio_.Get()) audio->Stop();
    paused_ = true;
}

void av_Bird::UnPauseBird() {
    if (dead_) return;
    if (Animator* animator = animator_.Get()) animator->Speed = savedAnimatorSpeed_;
    if (Rigidbody* body = body_.Get()) {
        // Must precede the velocity, which a kinematic body would not take.
        body->SetIsKinematic(false);
        body->SetVelocity(savedVelocity_);
    }
    paused_ = false;
}

// Removes pitch and roll but keeps the heading: (20, 135, -10) becomes (0, 135, 0).
void av_Bird::Level() {
    Transform& transform = GetTransform();
    transform.SetLocalEulerAngles(Vec3(0.0f, transform.LocalEulerAngles().y, 0.0f));
}

// The factor is relative to the bird's own scale, so a scale of 2 with factor 0.5 sets a drag of
// 1.
void av_Bird::SetDrag(float factor) {
    if (Rigidbody* body = body_.Get()) body->SetDrag(flyDragScale * factor);
}

void av_Bird::StopBody() {
    if (Rigidbody* body = body_.Get(); body && !body->IsKinematic()) body->SetVelocity(Vec3(0.0f));
}

void av_Bird::SetSolid(bool on) {
    if (SphereCollider* solid = solid_.Get()) solid->SetEnabled(on);
}

void av_Bird::SetAnimBool(std::string_view name, bool value) {
    if (Animator* animator = animator_.Get()) animator->SetBool(name, value);
}

void av_Bird::SetAnimFloat(std::string_view name, float value) {
    if (Animator* animator = animator_.Get()) animator->SetFloat(name, value);
}

void av_Bird::SetAnimTrigger(std::string_view name) {
    if (Animator* animator = animator_.Get()) animator->SetTrigger(name);
}

// Looks at animator layer 0 only. Without an animator no state matches, so IdleStep never starts a
// behaviour.
bool av_Bird::InState(std::string_view state) const {
    const Animator* animator = animator_.Get();
    return animator && animator->CurrentStateInfo(0).IsName(state);
}

void av_Bird::PlayState(std::string_view state) {
    if (Animator* animator = animator_.Get()) animator->Play(state);
}

// Without a sound manager clips play at their own volume.
float av_Bird::SfxScale() const {
    const SoundManager* sound = SoundManager::Instance();
    return sound ? sound->SFXVolumeScale() : 1.0f;
}

void av_Bird::PlayOnce(const AudioClip& clip, float volume) {
    // A volume of 0.8 under an effects scale of 0.5 plays at 0.4.
    if (AudioSource* audio = audio_.Get()) audio->PlayOneShot(clip, volume * SfxScale());
}

// Stops the first song event, the same one PlaySong posts, with a fade.
void av_Bird::StopSongEvent() {
    if (!songEvents.empty()) StopAmbient(songEvents.front().Get(), kSongFade);
}

}  // namespace sl
