/*
 * Writes the day's play time, as ForbidManager last computed it, into a text whenever the
 * component is enabled; it does not refresh in between.
 */
#include "online/game_timer.h"

#include <fmt/format.h>

#include <cmath>

#include "online/forbid_manager.h"
#include "platform/ui/text.h"

namespace sl {

void GameTimer::Describe(TypeInfo<GameTimer>& type) {
    type.Field("Notice", &GameTimer::Notice);
}

// Minutes are cut, not rounded: 3599 s gives 59 minutes, and 5400 s gives 1 hour 30.
std::string GameTimer::Format(float seconds) {
    const float hours = seconds / 3600.0f;
    const float whole = std::floor(hours);
    const int minutes = int((hours - whole) * 60.0f);
    if (hours < 1) return fmt::format("您今天运行游戏时长已达到：<color=yellow>{}分钟</color>", minutes);
    return fmt::format("您今天运行游戏时长已达到：<color=yellow>{}小时{}分钟</color>", int(whole), minutes);
}

void GameTimer::OnEnable() {
    ForbidManager* limiter = ForbidManager::Instance();
    if (Notice && limiter) Notice->SetText(Format(limiter->GameTimeElapsed()));
}

}  // namespace sl
