/*
 * Puts the sound components into the registry under fixed text names, so renaming a class does not
 * by itself change the name it is registered under.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_switch.h"
#include "platform/audio/sound_emitter.h"
#include "platform/scene/type_info.h"

namespace sl {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Add<AudioSource>("AudioSource");
    registry.Add<AudioListener>("AudioListener");
    registry.Add<SoundEmitter>("SoundEmitter");
    registry.Add<AmbientSound>("AmbientSound");
    registry.Add<AudioSwitch>("AudioSwitch");
}

}  // namespace sl
