/*
 * Alternates a material's main colour between its own and the flicker colour, waiting after each
 * change, until the game clock reaches the stop time.
 */
#include "core/qv_image.h"

#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/scene/clock.h"
#include "platform/scene/renderer.h"
#include "platform/storage/log.h"

namespace sl {

Routine QvImage::Flicker(Ref<Renderer> renderer, Color flickerColor, float flickerSpeed,
                         float flickerDuration) {
    if (!renderer) co_return;
    MaterialList* materials = MaterialsOf(*renderer);
    if (!materials) {
        log::Warn("QvImage: {} has no material to flicker", renderer->DebugName());
        co_return;
    }
    MaterialRef material = materials->Material();
    const Color own = material->GetMainColor();
    const double stop = Time::Seconds() + flickerDuration;
    for (;;) {
        material->SetMainColor(own);
        // Tested only just after the own colour is restored, so a begun cycle is finished: speed
        // 0.1 and duration 0.5 test at about 0, 0.2, 0.4 and 0.6 seconds and stop at the last.
        if (Time::Seconds() >= stop) co_return;
        co_await Seconds(flickerSpeed);
        if (!renderer) co_return;
        material->SetMainColor(flickerColor);
        co_await Seconds(flickerSpeed);
        if (!renderer) co_return;
    }
}

}  // namespace sl
