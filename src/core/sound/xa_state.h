#pragma once
/// A music cue: on its sound trigger it sets its sound state and, as a cue of the level's "Main"
/// music group in a started level, becomes the active background-music object and is remembered
/// under "CurrBgMusic" for the next restore ("Pause" never is). With a delay it activates the next
/// cue later; one timer slot is shared by every cue.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/audio/sound_refs.h"
#include "platform/audio/sound_trigger.h"
#include "platform/scene/ref.h"

namespace sl {

class XaState final : public SoundTrigger {
public:
    using Guid = std::array<std::uint8_t, 16>;
    static constexpr std::string_view kMusicGroup = "Main";
    static constexpr std::string_view kPauseCue = "Pause";
    static constexpr std::string_view kCurrentMusicKey = "CurrBgMusic";

    SoundState data;
    /// Seconds before `NextStateGo` is activated; below 0 never.
    float Delay = -1;
    Ref<SceneObject> NextStateGo;

    std::uint32_t valueID() const { return data.Empty() ? 0 : data.ValueId(); }
    std::uint32_t groupID() const { return data.Empty() ? 0 : data.GroupId(); }
    std::optional<Guid> valueGuid() const;
    std::optional<Guid> groupGuid() const;

    void HandleEvent(SceneObject& from) override;

    static void Describe(TypeInfo<XaState>& type);

private:
    /// Whether this cue may take over the level's music now.
    bool IsLevelMusicCue() const;
    static Routine NextStateTimer(float delay, Ref<SceneObject> next);
};

}  // namespace sl
