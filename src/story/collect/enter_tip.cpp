#include "story/collect/enter_tip.h"

#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/input/input.h"
#include "platform/math/color.h"
#include "platform/ui/ui_image.h"

namespace sl {

void EnterTip::FadeTo(float alpha) {
    GameManager* game = GameManager::Instance();
    if (!TipImage || !game) return;
    game->Start(QvFade::FadeImage(TipImage, FadeDuration, Color(1, 1, 1, alpha), true, false));
}

void EnterTip::OnStart() {
    FadeTo(1);
}

void EnterTip::OnStep() {
    if (!Input::GetButtonUp("Submit")) return;
    // The fade switches the image's object off at its end.
    FadeTo(0);
    SetEnabled(false);
}

}  // namespace sl
