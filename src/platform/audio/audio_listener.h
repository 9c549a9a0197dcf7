#pragma once
/// The ears of the scene, usually on the main camera: placed sounds are heard from its object's
/// position and facing. The one switched on last is used; with none on, sounds are heard from
/// the world's origin. Pausing the listener holds every source that does not ignore it.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioListener final : public Component {
public:
    /// The listener switched on last that is still on, or none.
    static AudioListener* Current();
    /// Holds (or releases) all sources but those set to ignore the listener's pause.
    static void SetPause(bool paused);
    static bool Paused();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sl
