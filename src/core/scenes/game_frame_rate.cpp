#include "core/scenes/game_frame_rate.h"

#include "platform/scene/clock.h"
#include "platform/scene/engine.h"

namespace sl {

// Every copy that wakes stays: a later one is not removed.
void GameFrameRate::OnWake() {
    Engine::Current().DontDestroyOnLoad(Object());
}

void GameFrameRate::OnStart() {
    Time::SetTargetFrameRate(TargetFrameRate);
}

}  // namespace sl
