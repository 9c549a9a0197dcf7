#include "level/time_counter.h"

#include <fmt/format.h>

#include "platform/scene/clock.h"
#include "platform/ui/text.h"

namespace sl {

void TimeCounter::Describe(TypeInfo<TimeCounter>& type) {
    type.Field("text", &TimeCounter::text)
        .Field("ResetCounter", &TimeCounter::ResetCounter)
        .Operation("ResetTimer", &TimeCounter::ResetTimer);
}

void TimeCounter::OnStep() {
    // The text shows the time before this frame's step, so it reads 0 in the frame it is enabled.
    if (Text* shown = text.Get()) shown->SetText(fmt::format("{}", time_));
    time_ += Time::DeltaTime();
    if (ResetCounter) {
        time_ = 0;
        ResetCounter = false;
    }
}

void TimeCounter::onPlayerRespawnInThisCheckpoint(CheckPoint*, CharacterBehavior*) {
    ResetTimer();
}

}  // namespace sl
