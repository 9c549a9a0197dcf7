#pragma once
/// Loads a configured scene when it starts, optionally fading its own fader out once handed over.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"
#include "platform/ui/ui_image.h"

namespace sl {

class SwitchScene final : public Component {
public:
    static constexpr float kDefaultIntroFadeDuration = 2.0f;

    std::string sceneName;
    /// Not read.
    int sceneId = 0;
    bool viaLoadingScreen = true;
    /// Accepted for level data; the load is never additive.
    bool additive = false;
    bool async = false;
    Ref<UiImage> Fader;
    float IntroFadeDuration = kDefaultIntroFadeDuration;
    /// Off: a switch in the scene it names does nothing.
    bool ForceSwitch = true;

    static void Describe(TypeInfo<SwitchScene>& type) {
        type.Field("sceneName", &SwitchScene::sceneName)
            .Field("sceneId", &SwitchScene::sceneId)
            .Field("viaLoadingScreen", &SwitchScene::viaLoadingScreen)
            .Field("additive", &SwitchScene::additive)
            .Field("async", &SwitchScene::async)
            .Field("Fader", &SwitchScene::Fader)
            .Field("IntroFadeDuration", &SwitchScene::IntroFadeDuration)
            .Field("ForceSwitch", &SwitchScene::ForceSwitch)
            .Operation("Load", &SwitchScene::Load);
    }

    void Load();

private:
    void OnStart() override;
};

}  // namespace sl
