#include "level/slow_motion.h"

#include "core/game_manager.h"
#include "platform/scene/clock.h"
#include "platform/scene/run_wide.h"

namespace sl {

namespace {

struct SlowMotion {
    int running = 0;
    float scaleBefore = 1.0f;
};
RunWide<SlowMotion> sSlowMotion;

/// Sets the scale and leaves the game manager's one remembered scale equal to it, so that no
/// later reset (an unpause, another holder's end) can bring the slow motion back.
void ReturnTo(float scale) {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->SetTimeScale(scale);
    game->SetTimeScale(scale);
}

}  // namespace

SlowMotionShare::SlowMotionShare() {
    if (sSlowMotion->running++ == 0) sSlowMotion->scaleBefore = Time::TimeScale();
}

SlowMotionShare::~SlowMotionShare() {
    if (--sSlowMotion->running > 0) return;
    ReturnTo(sSlowMotion->scaleBefore);
}

int SlowMotionShare::Count() {
    return sSlowMotion->running;
}

}  // namespace sl
