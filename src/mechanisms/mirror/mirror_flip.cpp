// The world flip when the camera passes behind the placed mirror, and the mirror's slide.

#include "mechanisms/mirror/mirror.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_emitter.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/effects/screen_ripple.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "player/character_behavior.h"
#include "player/quillo_controller.h"

namespace sl {

namespace {
constexpr float kHalfTurn = 180;
}  // namespace

// Both references are kept once found. Until the controller turns up the lookup runs again at each
// step, because the player may appear after the mirror does.
void Mirror::FindPlayer() {
    // The crossing test may have found the transform alone.
    if (!player_) player_ = Engine::Current().FindWithTag("Player");
    SceneObject* player = player_.Get();
    if (!player || playerController_) return;
    playerController_ = player->GetComponent<QuilloController>();
    playerBehavior_ = player->GetComponent<CharacterBehavior>();
}

void Mirror::OnStep() {
    if (!Camera::Main()) return;
    FindPlayer();
    if (!player_ || !IsPlaced()) return;
    Slide();
    CheckMirrorCamFacing();
}

// Flips when the eye went from the plane's front to its back between two physics steps: a distance
// of 0.2 and then -0.1 flips, while -0.1 and then 0.2 does not.
void Mirror::OnFixedStep() {
    Camera* main = Camera::Main();
    if (!main || !ColliderMirror) return;
    const Vec3 eye = main->GetTransform().Position();
    if (!IsPlaced()) {
        // The eye is followed even while the mirror is down, so the first test after placing
        // compares two neighbouring steps and not a position from long before.
        camPosPrevFrame_ = eye;
        return;
    }
    if (!player_) {
        // The crossing test needs only the player's transform.
        if (SceneObject* player = Engine::Current().FindWithTag("Player")) player_ = player;
        if (!player_) return;
    }
    const Plane plane = MirrorPlane();
    const float now = plane.GetDistanceToPoint(eye);
    // The old eye is measured against the plane as it stands now. A mirror sliding past a still
    // camera therefore gives the same distance twice and causes no flip.
    const float before = plane.GetDistanceToPoint(camPosPrevFrame_);
    if (now < 0 && before > 0) {
        QuilloController* controller = playerController_.Get();
        // Without a controller the player counts as outside mirror space, and then only the mirror
        // turns.
        Flip(!(controller && controller->InMirrorSpace()));
    }
    camPosPrevFrame_ = eye;
}

void Mirror::Flip(bool onlyMirror) {
    const auto frame = int(Time::FrameCount());
    // Several physics steps can fall into one frame; a second flip in that frame would undo the
    // first, so it is dropped.
    if (frameId_ == frame) return;
    frameId_ = frame;
    if (onlyMirror) {
        // "FacingTarget" goes to the other side, and with it the plane's front.
        Transform& tm = GetTransform();
        tm.SetLocalScale(tm.LocalScale() * Vec3(1, 1, -1));
        ReverseMirrorCam();
        return;
    }
    // Listeners called before the flip still find the old layout. Those called after it find the
    // roots exchanged and the mirror camera facing correctly.
    onMirrorBeforeFlip().Invoke();
    SwapScene();
    CheckMirrorCamFacing();
    onMirrorFlipped().Invoke();
    Start(OneFrameFlag(&Mirror::justFlipped_));
    if (Camera* main = Camera::Main()) {
        if (auto* ripple = main->GetComponent<ScreenRipple>()) ripple->SetEnabled(true);
    }
    if (SoundEmitter* sfx = FlipSfx.Get()) sfx->Post();
}

// Exchanges the poses of the real models and the reflected colliders. If either root is missing,
// neither moves and no sound plays.
void Mirror::SwapScene() {
    SceneObject* models = ModelsRootGo.Get();
    SceneObject* reflected = CollidersMirroredRootGo.Get();
    if (!models || !reflected) return;
    Transform& a = models->GetTransform();
    Transform& b = reflected->GetTransform();
    // The first root's pose is copied before it is overwritten, or the second root would get its
    // own pose back.
    const Vec3 position = a.Position();
    const Quat rotation = a.Rotation();
    const Vec3 scale = a.LossyScale();
    a.SetPositionAndRotation(b.Position(), b.Rotation());
    // A world scale is written as a local one, so the exchange is exact only under parents without
    // scale.
    a.SetLocalScale(b.LossyScale());
    b.SetPositionAndRotation(position, rotation);
    b.SetLocalScale(scale);
    PlaySfx(PassSfx);
}

// The sign of the dot product tells the side: with forward (0, 0, 1), a target 2 units behind
// gives -2, which is away. A missing camera or target reads as not away, so nothing is reversed.
bool Mirror::CullingLooksAway() const {
    Camera* culling = mirrorCamCulling_.Get();
    SceneObject* target = facingTarget_.Get();
    if (!culling || !target) return false;
    const Transform& tm = culling->GetTransform();
    return glm::dot(target->GetTransform().Position() - tm.Position(), tm.Forward()) < 0;
}

void Mirror::CheckMirrorCamFacing() {
    if (CullingLooksAway()) ReverseMirrorCam();
}

// Unlike ReverseMirrorCam, an upright mirror gets the half turn and the depth reversal decided
// separately here, since a new pose may need just one of them.
void Mirror::FitMirrorCamToPose() {
    Transform* cam = MirrorCam();
    Camera* culling = mirrorCamCulling_.Get();
    SceneObject* target = facingTarget_.Get();
    if (!cam || !culling || !target) return;
    if (Orientation == EORIENTATION_Horizontal) {
        // That reversal is all turn.
        CheckMirrorCamFacing();
        return;
    }
    // The culling camera looks at the mirror's front, as the check wants...
    if (CullingLooksAway()) {
        Vec3 angles = cam->LocalEulerAngles();
        angles.y += kHalfTurn;
        cam->SetLocalEulerAngles(angles);
    }
    // ...while its volume reaches the other way, into the mirror world: points go through the
    // handedness, axes do not.
    const Transform& tm = culling->GetTransform();
    const Vec3 front = target->GetTransform().Position() - tm.Position();
    if (glm::dot(front, tm.TransformVector(axis::kForward)) > 0)
        cam->SetLocalScale(cam->LocalScale() * Vec3(1, 1, -1));
}

// Two calls cancel out: the angle gains a full turn and the z scale goes from 1 to -1 and back.
// Callers must therefore know that a reversal is due.
void Mirror::ReverseMirrorCam() {
    Transform* cam = MirrorCam();
    if (!cam) return;
    Vec3 angles = cam->LocalEulerAngles();
    if (Orientation == EORIENTATION_Horizontal) {
        angles.x += kHalfTurn;
        cam->SetLocalEulerAngles(angles);
        if (Camera* culling = mirrorCamCulling_.Get()) {
            Transform& tm = culling->GetTransform();
            Vec3 cullingAngles = tm.LocalEulerAngles();
            cullingAngles.x += kHalfTurn;
            tm.SetLocalEulerAngles(cullingAngles);
        }
        return;
    }
    angles.y += kHalfTurn;
    cam->SetLocalEulerAngles(angles);
    cam->SetLocalScale(cam->LocalScale() * Vec3(1, 1, -1));
}

// translationNow_ is the offset along the mirror's forward axis, held within TranslateRange. A
// range of 0 to 0 means the mirror does not slide.
void Mirror::Slide() {
    const float lo = TranslateRange.x;
    const float hi = TranslateRange.y;
    if (lo == 0 && hi == 0) return;
    float t = translationNow_;
    float delta = 0;
    const float step = Time::DeltaTime() * TranslateSpeed;
    if (Input::GetKey("W")) {
        if (t >= hi) return;
        delta = step;
    } else if (Input::GetKey("S")) {
        if (t <= lo) return;
        delta = -step;
    }
    t += delta;
    // Past a limit, delta loses the excess so that position and offset stay in step: at 1.9 with a
    // limit of 2 and a step of 0.3, t becomes 2.2, delta shrinks to 0.1 and t ends at 2.
    if (t > hi) {
        delta -= t - hi;
        t = hi;
    }
    if (t < lo) {
        delta += lo - t;
        t = lo;
    }
    translationNow_ = t;
    Transform& tm = GetTransform();
    tm.SetPosition(tm.Position() + tm.Forward() * delta);
    SetupMirrorWorld();
}

}  // namespace sl
