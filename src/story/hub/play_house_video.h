#pragma once
/// Enabled: plays a house video, forward from a start to a stop time or at a speed back to a time,
/// optionally with the level's camera and GUI off. Does nothing without the house.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class PlayHouseVideo final : public Component {
public:
    int VideoId = 0;
    float startTime = 0;
    /// Below 0: the video's own stop.
    float stopTime = -1;
    /// Below 0: the level-end video of level `VideoId`.
    int PartId = 0;
    bool PlaySound = false;
    bool PlayBackward = false;
    /// The backward run's speed; negative runs backward.
    float Speed = -10;
    bool DisableMainCam = false;
    bool DisableGameUI = false;

    static void Describe(TypeInfo<PlayHouseVideo>& type);

private:
    void OnEnable() override;
};

}  // namespace sl
