#pragma once
/// Every change of scene goes through `LoadScene`: directly, in the background with a short wait
/// before activation, or through the "LoadingScreen" scene, whose component of this type loads
/// the target behind a progress bar and a fade.

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace sl {

class Scene;
class SceneLoad;

class LoadingSceneManager : public Component {
public:
    static constexpr float kActivationProgress = 0.9f;
    /// Wait between a background load reaching 90 % and its activation.
    static constexpr float kAsyncActivationDelay = 0.5f;
    static constexpr float kCompleteFadeDuration = 0.1f;

    Ref<Text> LoadingText;
    /// Its image's fill amount shows the progress.
    Ref<CanvasGroup> LoadingProgressBar;
    Ref<CanvasGroup> LoadingAnimation;
    Ref<CanvasGroup> LoadingCompleteAnimation;
    float StartFadeDuration = 0.2f;
    /// Fill amount per second toward the target.
    float ProgressBarSpeed = 2.0f;
    /// Fades at entry and exit, in seconds.
    float ExitFadeDuration = 0.2f;
    float LoadCompleteDelay = 0.5f;

    static void Describe(TypeInfo<LoadingSceneManager>& type) {
        type.Field("LoadingText", &LoadingSceneManager::LoadingText)
            .Field("LoadingProgressBar", &LoadingSceneManager::LoadingProgressBar)
            .Field("LoadingAnimation", &LoadingSceneManager::LoadingAnimation)
            .Field("LoadingCompleteAnimation", &LoadingSceneManager::LoadingCompleteAnimation)
            .Field("StartFadeDuration", &LoadingSceneManager::StartFadeDuration)
            .Field("ProgressBarSpeed", &LoadingSceneManager::ProgressBarSpeed)
            .Field("ExitFadeDuration", &LoadingSceneManager::ExitFadeDuration)
            .Field("LoadCompleteDelay", &LoadingSceneManager::LoadCompleteDelay);
    }

    /// Invoked once, then cleared, when a load is handed over: within the call on the direct and
    /// loading-screen routes, when activation is allowed on the background route.
    static std::function<void()>& LoadSceneDone();
    /// The caller's callback of the last `UnloadScene`.
    static std::function<void(const std::string&)>& UnloadSceneDone();
    static std::string& LoadingScreenSceneName();
    /// The target remembered by the last `LoadScene`.
    static const std::string& SceneToLoad();

    /// `additive` adds the target to the loaded scenes; every caller passes false.
    static void LoadScene(const std::string& sceneToLoad, bool loadingScreen, bool additive, bool async);
    /// Unloads a scene in the background; `done` hears every later unload until the next call.
    static void UnloadScene(const std::string& sceneName, std::function<void(const std::string&)> done);
    /// Scene names (some read from snapshot files) reach file paths: plain names only.
    static bool IsPlainSceneName(const std::string& name);

protected:
    void OnStart() override;
    void OnStep() override;
    virtual Routine LoadAsynchronously();
    virtual void LoadingSetup();
    virtual void LoadingComplete();

private:
    static Routine LoadInBackground(std::string scene, bool additive);
    static Routine UnloadInBackground(std::string scene);
    UiImage* BarImage() const;

    float fillTarget_ = 0;
    std::string loadingTextValue_;
};

}  // namespace sl
