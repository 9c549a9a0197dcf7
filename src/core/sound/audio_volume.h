#pragma once
/// Fades a source (its own, else the level's background sound) to a set volume when enabled.

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;

class AudioVolume final : public Component {
public:
    Ref<AudioSource> audio;
    float volume = 1;
    float fadeDuration = 1;  // seconds

    static void Describe(TypeInfo<AudioVolume>& type);

private:
    void OnEnable() override;
    Routine Fade(Ref<AudioSource> source);
};

}  // namespace sl
