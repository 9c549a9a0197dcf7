/*
 * Moves the material's progress between 0 and 1 with two routines that share `weight_`. Enabling
 * fetches the material and prefers the fade-in; disabling, if it restores, prefers the fade-out. A
 * negative weight means no fade is under way. With `restoreWhenDisable` a fade stops the other one
 * and goes on from the weight it reached; otherwise it follows its own elapsed time.
 */
#include "world/effects/dissolve_effect.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"

namespace sl {

// Also turns one frame's time into a step: 0.02 of a 2 second fade is 0.01.
float DissolveEffect::Share(float t, float duration) {
    return duration > 0 ? t / duration : 1.0f;
}

void DissolveEffect::OnEnable() {
    Renderer* renderer = GetComponent<Renderer>();
    MaterialList* list = renderer ? MaterialsOf(*renderer) : nullptr;
    material_ = list ? list->Material() : nullptr;
    if (!material_) return;
    if (fadeInTime >= 0)
        FadeIn();
    else if (fadeOutTime >= 0)
        FadeOut();
}

void DissolveEffect::OnDisable() {
    if (!material_ || !restoreWhenDisable) return;
    if (fadeOutTime >= 0)
        FadeOut();
    else if (fadeInTime >= 0)
        FadeIn();
}

void DissolveEffect::Restart(RoutineHandle& slot, Routine routine) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // A second fade of the same kind would fight the first over "_Progress".
    game->StopRoutine(slot);
    slot = game->Start(std::move(routine));
}

void DissolveEffect::FadeIn() {
    if (material_) Restart(fadeIn_, FadingIn());
}

void DissolveEffect::FadeOut() {
    if (material_) Restart(fadeOut_, FadingOut());
}

Routine DissolveEffect::FadingIn() {
    if (weight_ < 0) weight_ = 0;
    if (restoreWhenDisable) {
        // Left running, the other fade would pull `weight_` the opposite way.
        if (GameManager* game = GameManager::Instance()) game->StopRoutine(fadeOut_);
        while (weight_ < 1) {
            material_->SetFloat(kProgress, weight_);
            weight_ += Share(Time::DeltaTime(), fadeInTime);
            co_await NextFrame();
        }
    } else {
        for (float t = 0; t < fadeInTime;) {
            material_->SetFloat(kProgress, weight_);
            weight_ = Share(t, fadeInTime);
            t += Time::DeltaTime();
            co_await NextFrame();
        }
    }
    // The loops write before they advance, so their last write can fall short of 1; this sets the
    // end value.
    material_->SetFloat(kProgress, 1);
    weight_ = kAtRest;
}

Routine DissolveEffect::FadingOut() {
    // From rest the fade-out begins at 1; when it interrupts a fade-in it keeps the weight
    // reached. Caught at 0.4 with a `fadeOutTime` of 1, it needs about 0.4 seconds.
    if (weight_ < 0) weight_ = 1;
    if (restoreWhenDisable) {
        if (GameManager* game = GameManager::Instance()) game->StopRoutine(fadeIn_);
        while (weight_ > 0) {
            material_->SetFloat(kProgress, weight_);
            weight_ -= Share(Time::DeltaTime(), fadeOutTime);
            co_await NextFrame();
        }
    } else {
        for (float t = 0; t < fadeOutTime;) {
            material_->SetFloat(kProgress, weight_);
            weight_ = std::clamp(1 - Share(t, fadeOutTime), 0.0f, 1.0f);
            t += Time::DeltaTime();
            co_await NextFrame();
        }
    }
    material_->SetFloat(kProgress, 0);
    weight_ = kAtRest;
}

}  // namespace sl
