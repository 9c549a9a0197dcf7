/*
 * Hides a camera change behind a black screen. Enabling saves the camera's pose and queues three
 * timed steps: darken, place the camera, brighten; disabling queues the same steps with the saved
 * pose as the goal. The steps start together and are ordered only by their delays, so DarkDuration
 * must exceed the 0.5 s move delay for the camera to move before brightening begins.
 */
#include "story/cues/camera_locator.h"

#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/scene/camera.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_image.h"

namespace sl {

namespace {
/// The camera moves this long after the screen has gone black.
constexpr float kMoveAfterDark = 0.5f;

// Without a game manager the routine is dropped and the step does not happen.
void Host(Routine routine) {
    if (GameManager* game = GameManager::Instance()) game->Start(std::move(routine));
}
}  // namespace

void CameraLocator::Describe(TypeInfo<CameraLocator>& type) {
    type.Field("Cam", &CameraLocator::Cam)
        .Field("Locator", &CameraLocator::Locator)
        .Field("Fader", &CameraLocator::Fader)
        .Field("FadeDuration", &CameraLocator::FadeDuration)
        .Field("DarkDuration", &CameraLocator::DarkDuration)
        .Operation("Dark", &CameraLocator::Dark)
        .Operation("Brighten", &CameraLocator::Brighten);
}

void CameraLocator::OnEnable() {
    camera_ = Cam ? Cam : Ref<Camera>(Camera::Main());
    // The main camera is none while it is off: remember it for switching back.
    if (!mainCamera_) mainCamera_ = Camera::Main();
    if (!Ready()) return;
    // Saved before any step is queued, since this is the pose that disabling returns to.
    position_ = camera_->GetTransform().Position();
    rotation_ = camera_->GetTransform().Rotation();
    Fader->Object().SetActive(true);
    Dark();
    LocateCamera(false);
    Brighten();
}

void CameraLocator::OnDisable() {
    if (!Ready()) return;
    Dark();
    LocateCamera(true);
    Brighten();
}

void CameraLocator::Dark() {
    if (Fader) Host(QvFade::FadeImage(Fader, FadeDuration, Color::Black(), false, false));
}

void CameraLocator::LocateCamera(bool restore) {
    Host(LocateLater(this, restore));
}

void CameraLocator::Brighten() {
    Host(BrightenLater(this));
}

Routine CameraLocator::LocateLater(Ref<CameraLocator> cue, bool restore) {
    // With the default 2 s durations the screen is black at 2 s, the camera moves at 2.5 s, and
    // brightening runs from 4 s to 6 s.
    co_await Seconds(cue->FadeDuration + kMoveAfterDark);
    // The cue may have gone during the wait, so the reference is tested again.
    if (cue) cue->Place(restore);
}

void CameraLocator::Place(bool restore) {
    if (!Ready()) return;
    Transform& t = camera_->GetTransform();
    if (restore) {
        t.SetPositionAndRotation(position_, rotation_);
    } else {
        t.SetPositionAndRotation(Locator->GetTransform().Position(), Locator->GetTransform().Rotation());
    }
    // The main camera is only moved. A separate camera is also switched on while the main one goes
    // off, and the reverse on restoring.
    if (camera_ == mainCamera_) return;
    camera_->Object().SetActive(!restore);
    // Only the camera component is switched, so the main camera's object and its other components
    // stay active.
    if (mainCamera_) mainCamera_->SetEnabled(restore);
}

Routine CameraLocator::BrightenLater(Ref<CameraLocator> cue) {
    co_await Seconds(cue->DarkDuration + cue->FadeDuration);
    if (cue && cue->Fader)
        Host(QvFade::FadeImage(cue->Fader, cue->FadeDuration, Color::Clear(), false, false));
}

}  // namespace sl
