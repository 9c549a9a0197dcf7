#pragma once
/// The end of a video scene: when its object comes on (the video's timeline switches it on at its
/// last frame), the scene it lies in is unloaded, which hands the player back to the level below.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class VideoSceneEnd final : public Component {
public:
    static void Describe(TypeInfo<VideoSceneEnd>& type) { type.Operation("Unload", &VideoSceneEnd::Unload); }

    void Unload();

private:
    void OnEnable() override { Unload(); }
};

}  // namespace sl
