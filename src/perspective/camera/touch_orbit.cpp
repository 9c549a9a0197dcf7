/*
 * Turns player requests into stepped camera turns. Swipes and on-screen buttons only set key
 * flags; OnStep reads these along with keys and buttons, checks that a turn is allowed, and shifts
 * wantedRotationAngle_ by one step. Later frames rotate the camera until currentRotationAngle_
 * catches up, then Arrive snaps the angles and EndStep notifies listeners a frame later. Two
 * values carry the state: dir_ is nonzero while there is turning left to do, and rotationIsDone_
 * normally stays false until listeners have been told. The smaller components switch this orbit on
 * or off, or offer a free mouse-drag orbit.
 */
#include "perspective/camera/touch_orbit.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/sound/sound_manager.h"
#include "perspective/camera/player_proxy.h"
#include "platform/input/finger_gestures.h"
#include "platform/input/input.h"
#include "platform/math/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "platform/ui/event_system.h"
#include "player/character_behavior.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "story/collect/juke_box.h"

namespace sl {

namespace {
constexpr std::string_view kOrbitSpeedKey = "OrbitSpeed";
constexpr float kYawStep = 90;
/// Camera axes within this of 0 or 1 are taken as exactly that.
constexpr float kAxisSnapLow = 0.0001f;
constexpr float kAxisSnapHigh = 0.9999f;
constexpr int kLeftMouse = 0;
constexpr int kRightMouse = 1;

float SignOf(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

// Removes rounding noise from an axis component: 0.99995 becomes 1 and 0.00003 becomes 0, while
// 0.7 is kept. Arrive squares the axis to mask Euler components, so near-misses would leak into
// the final angles.
float SnapComponent(float c) {
    const float a = std::abs(c);
    return SignOf(c) * (a < kAxisSnapLow ? 0.0f : a > kAxisSnapHigh ? 1.0f : a);
}

/// A press this frame that the UI did not take.
bool PressOutsideUi(int button) {
    if (!Input::GetMouseButtonDown(button)) return false;
    EventSystem* events = EventSystem::Current();
    // Without an event system the answer is false, so presses then never hold up OnStep.
    return events && !events->IsPointerOverUi();
}

bool HasFlag(EOrbitDirection set, EOrbitDirection flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

FingerGestures* Gestures() {
    if (!Engine::Exists()) return nullptr;
    InputSystem* input = Engine::Current().System<InputSystem>();
    return input ? &input->Gestures() : nullptr;
}

}  // namespace

void TouchOrbit::Describe(TypeInfo<TouchOrbit>& type) {
    type.Field("target", &TouchOrbit::target)
        .Field("orbitSounds", &TouchOrbit::orbitSounds)
        .Field("orbitEvent", &TouchOrbit::orbitEvent)
        .Field("RotationAngle", &TouchOrbit::RotationAngle)
        .Field("RotationDamping", &TouchOrbit::RotationDamping)
        .Field("AutoRotation", &TouchOrbit::AutoRotation)
        .Field("AllowDoubleRotate", &TouchOrbit::AllowDoubleRotate)
        .Field("ForbidContinuity", &TouchOrbit::ForbidContinuity)
        .Field("TargetAngleThreshold", &TouchOrbit::TargetAngleThreshold)
        .Field("doubleRotate", &TouchOrbit::doubleRotate)
        .Field("CanOrbitInWindZone", &TouchOrbit::CanOrbitInWindZone)
        .Field("OrbitDirection", &TouchOrbit::OrbitDirection)
        .Field("swipeThreshold", &TouchOrbit::swipeThreshold)
        .Field("RightHalfScreen", &TouchOrbit::RightHalfScreen)
        .Property("CurrentAngle", &TouchOrbit::CurrentAngle, &TouchOrbit::SetCurrentAngle)
        .Operation("RotateLeft", &TouchOrbit::RotateLeft)
        .Operation("RotateRight", &TouchOrbit::RotateRight)
        .Operation("RotationDone", &TouchOrbit::RotationDone);
}

void TouchOrbit::OnStart() {
    currentRotationAngle_ = wantedRotationAngle_ = GetTransform().EulerAngles().y;
    if (!HasPrefs()) return;
    // A stored speed replaces the component's own value; writing it back afterwards creates the
    // key when it was absent.
    if (Prefs().HasKey(kOrbitSpeedKey)) RotationDamping = Prefs().GetFloat(kOrbitSpeedKey);
    Prefs().SetFloat(kOrbitSpeedKey, RotationDamping);
}

void TouchOrbit::OnEnable() {
    if (FingerGestures* gestures = Gestures())
        swipeHandler_ = gestures->OnSwipe.Add(*this, [this](const Swipe& s) { OnSwipe(s); });
}

void TouchOrbit::OnDisable() {
    if (FingerGestures* gestures = Gestures()) gestures->OnSwipe.Remove(swipeHandler_);
    swipeHandler_ = 0;
}

void TouchOrbit::OnSwipe(const Swipe& swipe) {
    InputManager* input = InputManager::Instance();
    if (!input || !input->IsMobile()) return;
    if (RightHalfScreen) {
        Camera* camera = GetComponent<Camera>();
        if (!camera) camera = Camera::Main();
        // Only swipes that begin right of the middle of the view count, measured by this object's
        // camera or else the main one.
        if (!camera || camera->ScreenToViewportPoint({swipe.startPosition, 0}).x <= 0.5f) return;
    }
    if (swipe.delta.x < -swipeThreshold) RotateLeft();
    if (swipe.delta.x > swipeThreshold) RotateRight();
}

void TouchOrbit::RotateLeft() {
    // Only records the request. ReadRequests picks it up in a later OnStep, and CheckCanOrbit
    // clears it if the turn is refused.
    if (InputManager* input = InputManager::Instance(); input && input->IsMobile()) keyRotateL_ = true;
}

void TouchOrbit::RotateRight() {
    if (InputManager* input = InputManager::Instance(); input && input->IsMobile()) keyRotateR_ = true;
}

void TouchOrbit::RotationDone() {
    AutoRotation = false;
    autoRotation_ = false;
    rotationIsDone_ = true;
}

void TouchOrbit::OnStep() {
    if (GameManager* gm = GameManager::Instance(); gm && gm->Paused()) return;
    SceneObject* player = Engine::Current().FindWithTag("Player");
    if (!player) return;
    // Advance dereferences target without a test, so it has to point at the current player before
    // any turning.
    if (target.Get() != player) target = player;

    if (AutoRotation && !autoRotation_) {
        // An automatic turn replaces a running one and counts from where that one began. With a
        // turn from 0 to 90 interrupted at 40 and a RotationAngle of -90, the wanted angle goes
        // back to 0 and StartRotation makes it -90. Marking the old turn done makes StartRotation
        // treat this as a fresh start and raise OnRotationStarted.
        if (!rotationIsDone_) {
            rotationIsDone_ = true;
            wantedRotationAngle_ = prevRotationAngleSaved_;
        }
        StartRotation();
        // Latches the start: AutoRotation stays set for the whole turn, and without the latch each
        // frame would add another step.
        autoRotation_ = true;
        return;
    }
    if (PressOutsideUi(kLeftMouse)) return;
    // A frame with a request does not advance the turn, even if the request is refused.
    if (ReadRequests()) {
        if (CheckCanOrbit()) StartRotation();
        return;
    }
    if (AllowDoubleRotate && PressOutsideUi(kRightMouse)) return;
    if (dir_ != 0) {
        Advance();
    } else if (!rotationIsDone_) {
        EndStep();
    }
}

bool TouchOrbit::ReadRequests() {
    InputManager* input = InputManager::Instance();
    if (!input) return false;
    if (input->SwitchKeys) {
        keyRotateL_ = Input::GetKeyDown("A");
        // Left has priority: right is polled only when left was not pressed.
        if (!keyRotateL_) keyRotateR_ = Input::GetKeyDown("D");
        return keyRotateL_ || keyRotateR_;
    }
    // Flags set by touch must be taken before the button polling below, which would overwrite
    // them.
    if (input->IsMobile() && (keyRotateL_ || keyRotateR_)) return true;
    keyRotateL_ = Input::GetButtonDown("RotateLeft");
    if (!keyRotateL_) keyRotateR_ = Input::GetButtonDown("RotateRight") && !JukeBox::TakesOpenKeyPress();
    return keyRotateL_ || keyRotateR_;
}

bool TouchOrbit::CheckCanOrbit() {
    auto refuse = [this] {
        // Both flags are dropped so that a refused touch request does not wait and fire once
        // turning is allowed again.
        keyRotateL_ = keyRotateR_ = false;
        return false;
    };
    if (AutoRotation) return refuse();
    if (InputManager* input = InputManager::Instance()) {
        if (input->ForbidRotation || (ForbidContinuity && InRotation())) return refuse();
        QuilloController* controller = target ? target->GetComponent<QuilloController>() : nullptr;
        if (input->NoOrbitInAir && controller) {
            const QuilloControllerState& state = controller->State();
            // Needs ground contact in this frame and the last one, so the landing frame is still
            // refused; touching a ladder lifts the rule.
            if ((!state.IsGrounded() || !state.WasGroundedLastFrame) && !controller->LadderColliding())
                return refuse();
        }
    }
    // Only the disallowed side is cleared. If touch set both flags, the right request stays
    // pending for a later frame.
    if (keyRotateL_ && !HasFlag(OrbitDirection, EOrbitDirection::EOD_LEFT)) {
        keyRotateL_ = false;
        return false;
    }
    if (keyRotateR_ && !HasFlag(OrbitDirection, EOrbitDirection::EOD_RIGHT)) {
        keyRotateR_ = false;
        return false;
    }
    return true;
}

void TouchOrbit::StartRotation() {
    Camera* main = Camera::Main();
    rotateAxis_ = main ? main->GetTransform().Up() : GetTransform().Up();
    const bool wasRunning = !rotationIsDone_;
    // Saved only when starting from rest, so chained steps keep the angle where the whole turn
    // began.
    if (!wasRunning) prevRotationAngleSaved_ = currentRotationAngle_;
    if (AutoRotation) {
        dir_ = SignOf(RotationAngle);
        wantedRotationAngle_ += RotationAngle;
    } else {
        // Steps add to the wanted angle, not the present one. At 40 on the way to 90, another
        // right request gives 180, while a left one gives 0 and turns the camera back.
        const float step = (doubleRotate ? 2.0f : 1.0f) * RotationAngle;
        if (keyRotateR_) {
            dir_ = 1;
            wantedRotationAngle_ += step;
            keyRotateR_ = false;
        } else if (keyRotateL_) {
            dir_ = -1;
            wantedRotationAngle_ -= step;
            keyRotateL_ = false;
        }
    }
    rotateAxis_ = {SnapComponent(rotateAxis_.x), SnapComponent(rotateAxis_.y), SnapComponent(rotateAxis_.z)};
    // A step chained onto a running turn does not announce a new start, though its event and sound
    // below still play.
    if (!wasRunning) {
        rotationIsDone_ = false;
        OnRotationStarted.Invoke();
    }
    if (!orbitEvent.Empty()) orbitEvent.Post(Object());
    if (!orbitSounds.empty()) {
        const int pick = Random::Default().Range(0, static_cast<int>(orbitSounds.size()));
        SoundManager* sound = SoundManager::Instance();
        if (sound && orbitSounds[pick]) sound->PlaySound(orbitSounds[pick], Object(), -1);
    }
}

void TouchOrbit::Advance() {
    const float remaining = wantedRotationAngle_ - currentRotationAngle_;
    if (std::abs(remaining) <= TargetAngleThreshold) {
        Arrive();
        return;
    }
    // Toward the wanted angle whatever the last request was: chained or cancelled steps may
    // leave it behind the present angle.
    dir_ = SignOf(remaining);
    // The step is capped at what remains, so the camera cannot overshoot. At the fallback speed of
    // 120 and a frame of 0.02 seconds it moves 2.4 degrees, and a 90 degree turn takes 38 such
    // frames.
    const float a = std::min(std::abs(remaining), TurningSpeed() * Time::SmoothDeltaTime());
    GetTransform().RotateAround(target->GetTransform().Position(), rotateAxis_, a * dir_);
    currentRotationAngle_ += a * dir_;
}

void TouchOrbit::Arrive() {
    Transform& tm = GetTransform();
    const Vec3 r = rotateAxis_;
    // Replaces the Euler component along the axis with the wanted angle and keeps the others. For
    // axis (0, 1, 0) the mask is (1, 0, 1), so x and z survive and y becomes the wanted angle; for
    // (0, -1, 0) y becomes its negative.
    Vec3 euler = (Vec3{1, 1, 1} - r * r) * tm.EulerAngles() + r * wantedRotationAngle_;
    // Clears accumulated drift: 89.99 becomes 90.
    euler.y = std::nearbyint(euler.y / kYawStep) * kYawStep;
    tm.SetEulerAngles(euler);
    // With dir_ at zero while rotationIsDone_ is still false, the next free OnStep goes to
    // EndStep.
    dir_ = 0;
    currentRotationAngle_ = wantedRotationAngle_;
}

void TouchOrbit::EndStep() {
    // Listeners run before the flags are cleared, so InRotation still holds while they react, and
    // an AutoRotation they set here is wiped below.
    Object().SendMessage("UpdateDir");
    OnDirChanged.Invoke();
    AutoRotation = false;
    autoRotation_ = false;
    rotationIsDone_ = true;
}

void EnableTouchOrbit::DoEnable(bool enable) {
    Camera* main = Camera::Main();
    TouchOrbit* orbit = main ? main->GetComponent<TouchOrbit>() : nullptr;
    if (!orbit) return;
    // The allowed directions are written even when the orbit is being switched off.
    orbit->OrbitDirection = OrbitDirection;
    orbit->SetEnabled(enable);
}

void EnableTouchOrbit::OnWake() {
    // Without IsTrigger the component acts as a switch: it starts disabled, and enabling it later
    // applies EnableTO through OnEnable.
    if (!IsTrigger) SetEnabled(false);
}

void EnableTouchOrbit::OnEnable() {
    if (!IsTrigger) DoEnable(EnableTO);
}

void EnableTouchOrbit::OnProxyContact(Collider& other) {
    if (!IsTrigger || !ProxyCharacter(other) || !other.Object().GetComponentInParent<QuilloController>())
        return;
    // A zero CameraDir means any view direction will do. Otherwise, for a unit CameraDir, the
    // camera must look within about 26 degrees of it. Since staying in the zone also calls this,
    // turning to the right direction inside it still takes effect.
    if (CameraDir != Vec3{0, 0, 0}) {
        Camera* main = Camera::Main();
        if (!main || glm::dot(main->GetTransform().Forward(), CameraDir) < 0.9f) return;
    }
    DoEnable(EnableTO);
}

void MouseOrbit::OnStart() {
    SceneObject* player = Engine::Current().FindWithTag("Player");
    if (player && Target.Get() != player) Target = player;
}

void MouseOrbit::OnLateStep() {
    if (!Target || !Input::GetMouseButton(kLeftMouse)) return;
    if (EventSystem* events = EventSystem::Current(); events && events->IsPointerOverUi()) return;
    Transform& tm = GetTransform();
    const Vec3 pivot = Target->GetTransform().Position();
    tm.RotateAround(pivot, axis::kUp, Input::GetAxis("Mouse X") * XSpeed);
    // The right axis is read after the yaw above, so the pitch follows the camera's new heading.
    tm.RotateAround(pivot, tm.Right(), Input::GetAxis("Mouse Y") * YSpeed);
}

}  // namespace sl
