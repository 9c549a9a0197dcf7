/*
 * Routes each scene change to a direct load, a background routine or the loading-screen scene, and
 * runs unloads with a callback. The static entry points share one state record, which is how the
 * target name survives the switch to the loading screen: LoadScene stores it, and the component
 * there reads it in OnStart. That component then runs two things side by side: LoadAsynchronously
 * sets a fill target and OnStep moves the bar toward it. Both asynchronous routes hold the new
 * scene back until they allow its activation.
 */
#include "core/loading_scene_manager.h"

#include "core/game_manager.h"
#include "core/qv_fade.h"
#include "platform/math/scalar.h"
#include "platform/scene/clock.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "ui/gui_manager.h"

namespace sl {

namespace {

constexpr int kHighLoadPriority = 4;

// State shared by the static methods and the component. unloadStep means something only while
// unloadSubscribed is true.
struct LoaderState {
    std::string sceneToLoad;
    std::string sceneToUnload;
    std::shared_ptr<SceneLoad> operation;
    Event<const std::string&>::Id unloadStep{};
    bool unloadSubscribed = false;
};

LoaderState& State() {
    static RunWide<LoaderState> state;
    return *state;
}

void InvokeLoadSceneDone() {
    std::function<void()>& done = LoadingSceneManager::LoadSceneDone();
    if (!done) return;
    // Cleared first: the callback may set the next one.
    std::function<void()> call = std::move(done);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
    // the next load could call it again.
    done = nullptr;
    call();
}

// Starts a load that will not activate by itself. The caller must later call
// SetAllowActivation(true), and both callers therefore wait for kActivationProgress (0.9) instead
// of 1.
std::shared_ptr<SceneLoad> StartHeldLoad(const std::string& scene, LoadMode mode) {
    std::shared_ptr<SceneLoad> load = Engine::Current().Scenes().LoadSceneAsync(scene, mode);
    load->SetAllowActivation(false);
    load->SetPriority(kHighLoadPriority);
    State().operation = load;
    return load;
}

}  // namespace

std::function<void()>& LoadingSceneManager::LoadSceneDone() {
    static RunWide<std::function<void()>> done;
    return *done;
}

std::function<void(const std::string&)>& LoadingSceneManager::UnloadSceneDone() {
    static RunWide<std::function<void(const std::string&)>> done;
    return *done;
}

std::string& LoadingSceneManager::LoadingScreenSceneName() {
    static RunWide<std::string> name{"LoadingScreen"};
    return *name;
}

const std::string& LoadingSceneManager::SceneToLoad() {
    return State().sceneToLoad;
}

// Rejects empty names, both slash characters and any double dot, so "Level.1" passes while "a/b"
// and "Level..1" do not.
bool LoadingSceneManager::IsPlainSceneName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

// The loading screen takes precedence: when it is used, additive and async are ignored and the
// screen replaces the current scene. An empty loading-screen name turns that route off, and the
// call goes on as if loadingScreen were false. A rejected name leaves the earlier target and the
// pending callback untouched.
void LoadingSceneManager::LoadScene(const std::string& sceneToLoad, bool loadingScreen, bool additive,
                                    bool async) {
    if (!IsPlainSceneName(sceneToLoad)) {
        log::Error("scene name \"{}\" is not a plain name; nothing is loaded", sceneToLoad);
        return;
    }
    // Must be set before any load starts, because the loading-screen component takes its target
    // from here.
    State().sceneToLoad = sceneToLoad;
    SceneManager& scenes = Engine::Current().Scenes();
    const std::string& loadingScene = LoadingScreenSceneName();
    if (loadingScreen && !loadingScene.empty()) {
        scenes.LoadScene(loadingScene, LoadMode::Single);
    } else if (async) {
        if (GameManager* game = GameManager::Instance()) {
            game->Start(LoadInBackground(sceneToLoad, additive));
            // Returns early because the routine does its own collection and invokes the callback
            // later; falling through would invoke it before the load is ready.
            return;
        }
        log::Warn("no game manager to load {} in the background; it loads directly", sceneToLoad);
        scenes.LoadScene(sceneToLoad, additive ? LoadMode::Additive : LoadMode::Single);
    } else {
        scenes.LoadScene(sceneToLoad, additive ? LoadMode::Additive : LoadMode::Single);
    }
    GameManager::GarbageCollection();
    InvokeLoadSceneDone();
}

// The name is taken by value because the routine outlives the call that started it. A failed load
// ends the routine without activation or callback.
Routine LoadingSceneManager::LoadInBackground(std::string scene, bool additive) {
    std::shared_ptr<SceneLoad> load = StartHeldLoad(scene, additive ? LoadMode::Additive : LoadMode::Single);
    while (load->Progress() < kActivationProgress) {
        if (load->Failed()) co_return;
        co_await NextFrame();
    }
    GameManager::GarbageCollection();
    co_await Seconds(kAsyncActivationDelay);
    load->SetAllowActivation(true);
    InvokeLoadSceneDone();
}

void LoadingSceneManager::UnloadScene(const std::string& sceneName,
                                      std::function<void(const std::string&)> done) {
    LoaderState& state = State();
    state.sceneToUnload = sceneName;
    Event<const std::string&>& unloaded = Engine::Current().Scenes().sceneUnloaded;
    // Drops the previous handler first; otherwise each call would add another and one unload would
    // run the callback several times.
    if (state.unloadSubscribed) unloaded.Remove(state.unloadStep);
    UnloadSceneDone() = std::move(done);
    // Stays subscribed until the next call, so it also hears other scenes unloaded meanwhile.
    state.unloadStep = unloaded.Add([](const std::string& name) {
        GameManager::GarbageCollection();
        if (const auto& callback = UnloadSceneDone()) callback(name);
    });
    state.unloadSubscribed = true;
    // The handler is subscribed above, before the unload begins, so the event cannot be missed
    // even if it is raised at once.
    if (GameManager* game = GameManager::Instance()) {
        game->Start(UnloadInBackground(sceneName));
    } else {
        Engine::Current().Scenes().UnloadScene(sceneName);
    }
}

Routine LoadingSceneManager::UnloadInBackground(std::string scene) {
    SceneManager& scenes = Engine::Current().Scenes();
    scenes.UnloadScene(scene);
    co_await Until([&scenes, scene] { return scenes.Find(scene) == nullptr; });
    co_await Seconds(kAsyncActivationDelay);
}

void LoadingSceneManager::OnStart() {
    // The original text is saved before the routine starts, since LoadingSetup writes this value
    // back into the label.
    if (Text* text = LoadingText.Get()) loadingTextValue_ = text->GetText();
    if (!SceneToLoad().empty()) Start(LoadAsynchronously());
}

// Moves the bar at a limited speed so that jumps in progress look smooth. At speed 2 and a 0.02 s
// frame it moves at most 0.04: from 0.40 toward 0.45 it goes to 0.44, then 0.45.
void LoadingSceneManager::OnStep() {
    if (UiImage* bar = BarImage())
        bar->SetFillAmount(MoveTowards(bar->FillAmount(), fillTarget_, ProgressBarSpeed * Time::DeltaTime()));
}

UiImage* LoadingSceneManager::BarImage() const {
    CanvasGroup* bar = LoadingProgressBar.Get();
    return bar ? bar->GetComponent<UiImage>() : nullptr;
}

// Puts the screen in its starting state: opaque black that begins to clear, the completion group
// invisible so LoadingComplete can fade it in, and an empty bar.
void LoadingSceneManager::LoadingSetup() {
    GUIManager* gui = GUIManager::Instance();
    if (UiImage* fader = gui ? gui->Fader.Get() : nullptr) {
        fader->Object().SetActive(true);
        fader->SetColor(Color(0, 0, 0, 1));
        gui->FaderOn(false, ExitFadeDuration);
    }
    if (CanvasGroup* complete = LoadingCompleteAnimation.Get()) complete->Alpha = 0;
    if (UiImage* bar = BarImage()) bar->SetFillAmount(0);
    if (Text* text = LoadingText.Get()) text->SetText(loadingTextValue_);
}

// Only starts the fades and returns; LoadAsynchronously supplies the wait afterwards. The
// completion group is activated before its fade to 1 starts, while the bar and the loading
// animation fade to 0.
void LoadingSceneManager::LoadingComplete() {
    if (CanvasGroup* complete = LoadingCompleteAnimation.Get()) complete->Object().SetActive(true);
    for (const Ref<CanvasGroup>& group : {LoadingProgressBar, LoadingAnimation})
        if (group) Start(QvFade::FadeCanvasGroup(group, kCompleteFadeDuration, 0, false));
    if (LoadingCompleteAnimation)
        Start(QvFade::FadeCanvasGroup(LoadingCompleteAnimation, kCompleteFadeDuration, 1, false));
}

Routine LoadingSceneManager::LoadAsynchronously() {
    LoadingSetup();
    std::shared_ptr<SceneLoad> load = StartHeldLoad(SceneToLoad(), LoadMode::Single);
    while (load->Progress() < kActivationProgress) {
        if (load->Failed()) co_return;
        fillTarget_ = load->Progress();
        co_await NextFrame();
    }
    // The loop ends at 0.9, so the target is raised to 1 by hand; otherwise the bar would stop
    // short and the wait below would not end. That wait relies on OnStep and a positive
    // ProgressBarSpeed.
    fillTarget_ = 1;
    if (BarImage()) {
        co_await Until([this] {
            UiImage* bar = BarImage();
            // A bar that disappears meanwhile also ends the wait, so the load is not stuck on it.
            return !bar || bar->FillAmount() >= 1;
        });
    } else {
        log::Warn("{}: no progress bar image; the load goes on without it", DebugName());
    }
    LoadingComplete();
    co_await Seconds(LoadCompleteDelay);
    GUIManager* gui = GUIManager::Instance();
    if (gui && gui->Fader) {
        gui->FaderOn(true, ExitFadeDuration);
        co_await Seconds(ExitFadeDuration);
    } else {
        log::Warn("{}: no GUI fader; the target activates without the fade", DebugName());
    }
    // Comes last so that the switch happens behind the finished fade. With the default values that
    // is 0.5 s plus 0.2 s after the bar is full.
    load->SetAllowActivation(true);
}

}  // namespace sl
