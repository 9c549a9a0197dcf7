#pragma once
/// A switch value placed on an object: set there as the object wakes, so the object's events play
/// that variant until code sets another. Game code may read it as the object's default.

#include "platform/audio/sound_refs.h"
#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSwitch final : public Component {
public:
    SoundSwitch value;

    static void Describe(TypeInfo<AudioSwitch>& type) { type.Field("value", &AudioSwitch::value); }

protected:
    void OnWake() override { value.Set(Object()); }
};

}  // namespace sl
