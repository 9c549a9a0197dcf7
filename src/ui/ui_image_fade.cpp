/*
 * On enable, shows the image's object and starts its fade on the game manager, optionally with a
 * second routine there that hides the object.
 */
#include "ui/ui_image_fade.h"

#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/ui/ui_image.h"

namespace sl {

void UIImageFade::OnEnable() {
    UiImage* target = image.Get();
    if (!target) return;
    target->Object().SetActive(true);
    GameManager* game = GameManager::Instance();
    if (!game) {
        // The fade runs on the game manager; without one the image would stay as it is.
        log::Warn("UIImageFade on {}: no game manager to run the fade", Object().Path());
        return;
    }
    const Color color(TargetColor.r, TargetColor.g, TargetColor.b, FadeIn ? 1.0f : 0.0f);
    game->Start(QvFade::FadeImage(image, FadeDuration, color, LinearFade, false));
    // With the default duration the object is hidden after 2 + 0.5 = 2.5 seconds.
    if (DeactivateWhenFinished) game->Start(DeactivateWhenFinishedCo(image, FadeDuration + kDeactivateDelay));
}

Routine UIImageFade::DeactivateWhenFinishedCo(Ref<UiImage> image, float delay) {
    co_await Seconds(delay);
    // Looked up again because the image may have gone during the wait.
    if (UiImage* target = image.Get()) target->Object().SetActive(false);
}

}  // namespace sl
