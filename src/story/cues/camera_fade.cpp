/*
 * On enabling, shows the fader picture and fades it to the target color, opaque or transparent. A
 * fade to opaque can also schedule a garbage collection for just after it ends. On disabling, the
 * fader can be hidden again.
 */
#include "story/cues/camera_fade.h"

#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_image.h"

namespace sl {

namespace {
/// The collection waits this long past the fade, so the last frame of it has been drawn.
constexpr float kCollectMargin = 0.1f;
}  // namespace

void CameraFade::Describe(TypeInfo<CameraFade>& type) {
    type.Field("Fader", &CameraFade::Fader)
        .Field("TargetColor", &CameraFade::TargetColor)
        .Field("FadeIn", &CameraFade::FadeIn)
        .Field("FadeDuration", &CameraFade::FadeDuration)
        .Field("LinearFade", &CameraFade::LinearFade)
        .Field("DeactivateFaderWhenDisabled", &CameraFade::DeactivateFaderWhenDisabled)
        .Field("GarbageCollect", &CameraFade::GarbageCollect);
}

void CameraFade::OnEnable() {
    if (!Fader) return;
    Fader->Object().SetActive(true);
    Color goal = TargetColor;
    // The alpha set in TargetColor is overridden; only its red, green and blue count.
    goal.a = FadeIn ? 1 : 0;
    Start(QvFade::FadeImage(Fader, FadeDuration, goal, LinearFade, false));
    if (!FadeIn || !GarbageCollect) return;
    // Hosted on the game manager and given only a delay, so the wait does not depend on this cue.
    // The default 2 s fade collects at 2.1 s.
    if (GameManager* game = GameManager::Instance()) game->Start(CollectAfter(FadeDuration + kCollectMargin));
}

void CameraFade::OnDisable() {
    if (DeactivateFaderWhenDisabled && Fader) Fader->Object().SetActive(false);
}

Routine CameraFade::CollectAfter(float seconds) {
    co_await Seconds(seconds);
    GameManager::GarbageCollection();
}

}  // namespace sl
