/*
 * Applies the player's graphics choices to the scene and keeps them in the store. Starting sets
 * the screen size, then reads the stored choices and sends them through the same toggle methods
 * the settings screen calls, so applying and storing happen in one place. The effects are looked
 * up on the main camera at each call, and a missing one usually means the choice is not stored.
 * Shadows and edges together decide which materials the level uses, while bloom and colour grading
 * share the grading work and read each other's stored key.
 */
#include "ui/rendering_settings.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/render/effects/bloom.h"
#include "platform/render/effects/edge_detection.h"
#include "platform/render/effects/tonemapping.h"
#include "platform/render/light.h"
#include "platform/render/window.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/storage/log.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "world/level_materials_mgr.h"

namespace sl {

namespace {

// Numbers of detail groups to show, passed to AdjustSceneDetail: high shows the first two groups,
// low none.
constexpr int kHighDetail = 2;
constexpr int kMediumDetail = 1;
constexpr int kLowDetail = 0;
/// The 16:9 steps a derived resolution is made of.
constexpr int kRatioWidth = 16;
constexpr int kRatioHeight = 9;

void StoreChoice(std::string_view key, bool value) {
    Prefs().SetInt(key, value ? 1 : 0);
}

// Null without an engine as well as without a main camera, so callers need a single check.
Camera* MainCamera() {
    return Engine::Exists() ? Camera::Main() : nullptr;
}

// Lets a null camera through, so a caller can test the effect alone.
template <class Effect>
Effect* EffectOn(Camera* camera) {
    return camera ? camera->GetComponent<Effect>() : nullptr;
}

// Compares the size alone, so two modes of equal width and height count as one.
bool Listed(const std::vector<Resolution>& list, const Resolution& r) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Resolution& e) { return e.width == r.width && e.height == r.height; });
}

}  // namespace

void RenderingSettings::Describe(TypeInfo<RenderingSettings>& type) {
    using R = RenderingSettings;
    type.Field("ShadowOn", &R::ShadowOn)
        .Field("FullScreen", &R::FullScreen)
        .Field("ResWidth", &R::ResWidth)
        .Field("ResHeight", &R::ResHeight)
        .Field("ResId", &R::ResId)
        .Field("AntiAliasing", &R::AntiAliasing)
        .Field("Bloom", &R::Bloom)
        .Field("EdgeDetection", &R::EdgeDetection)
        .Field("Vignette", &R::Vignette)
        .Field("ColorGrading", &R::ColorGrading)
        .Field("ColorGradingUseLut", &R::ColorGradingUseLut)
        .Field("ShaderLodHigh", &R::ShaderLodHigh)
        .Field("ShaderLodLow", &R::ShaderLodLow)
        .Field("SceneDetails", &R::SceneDetails)
        .Field("SceneDetailToggles", &R::SceneDetailToggles)
        .Field("ResoluitonText", &R::ResoluitonText)
        .Operation("ToggleShadow", &R::ToggleShadow)
        .Operation("ToggleBloom", &R::ToggleBloom)
        .Operation("ToggleEdge", &R::ToggleEdge)
        .Operation("ToggleVignette", &R::ToggleVignette)
        .Operation("ToggleColorGrading", &R::ToggleColorGrading)
        .Operation("AdjustSceneDetail", &R::AdjustSceneDetail)
        .Operation("ToggleDetailHigh", &R::ToggleDetailHigh)
        .Operation("ToggleDetailMedium", &R::ToggleDetailMedium)
        .Operation("ToggleDetailLow", &R::ToggleDetailLow)
        .Operation("SwitchMaterials", &R::SwitchMaterials)
        .Operation("SetScreenSettings", &R::SetScreenSettings)
        .Operation("ToggleAA", &R::ToggleAA)
        .Operation("ToggleFullScreen", &R::ToggleFullScreen);
}

void RenderingSettings::OnWake() {
    Singleton::OnWake();
    materialManager_ = GetComponent<LevelMaterialsMgr>();
}

void RenderingSettings::OnStart() {
    Singleton::OnWake();  // the last to start wins
    started_ = true;
    SetScreenSettings();

    // Without a stored key the scene's value is used, and ToggleShadow then stores it; from the
    // next start on, the stored choice wins over the scene.
    ShadowOn = StoredChoice(kShadowKey, ShadowOn);
    ToggleShadow(ShadowOn);

    if (SceneDetails) {
        const int groups = static_cast<int>(SceneDetails->ChildCount());
        // With nothing stored, the level is the number of groups, so all of them show.
        const int level = Prefs().HasKey(kDetailKey) ? Prefs().GetInt(kDetailKey) : groups;
        AdjustSceneDetail(static_cast<float>(level));
        // Switching a toggle runs its bound handler.
        for (std::size_t i = 0; i < SceneDetailToggles.size(); ++i) {
            // Toggle i stands for level i: a stored 1 turns the second toggle on and the others
            // off.
            if (Toggle* toggle = SceneDetailToggles[i].Get()) toggle->SetIsOn(level == static_cast<int>(i));
        }
    }

    // Bloom first: it reads the grading choice stored before this start.
    Bloom = StoredChoice(kBloomKey, Bloom);
    ToggleBloom(Bloom);
    EdgeDetection = StoredChoice(kEdgeDetectionKey, EdgeDetection);
    ToggleEdge(EdgeDetection);
    Vignette = StoredChoice(kVignetteKey, Vignette);
    ToggleVignette(Vignette);
    ColorGrading = StoredChoice(kColorGradingKey, ColorGrading);
    ToggleColorGrading(ColorGrading);
}

// Any stored number above zero means on; zero and negatives mean off.
bool RenderingSettings::StoredChoice(std::string_view key, bool fallback) {
    return Prefs().HasKey(key) ? Prefs().GetInt(key) > 0 : fallback;
}

std::vector<Resolution> RenderingSettings::SupportedResolutions(const std::vector<Resolution>& candidates,
                                                                float ratio) {
    std::vector<Resolution> found;
    // Walked from the last candidate to the first, so the front of the result, which
    // SetScreenSettings picks, comes from the end of the screen's list.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (it->width <= 0 || it->height <= 0) continue;
        log::Info("Resolution of Device :{} | {}", it->width, it->height);
        const float own = static_cast<float>(it->height) / static_cast<float>(it->width);
        // Exact float comparison works for equal shapes: 720/1280 and 1080/1920 both give 0.5625.
        // A 1366 by 768 mode gives about 0.5622 and is passed over.
        if (own != ratio || Listed(found, *it)) continue;
        found.push_back({it->width, it->height, 0});
        log::Info("Resolution of Supported :{} | {}", it->width, it->height);
    }
    if (!found.empty()) return found;
    // No exact match: the largest 16:9 area inside each candidate.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (it->width <= 0 || it->height <= 0) continue;
        const float own = static_cast<float>(it->height) / static_cast<float>(it->width);
        // For a ratio of 0.5625, a 1920 by 1200 candidate is taller (0.625), so its width limits
        // it: 1920 / 16 = 120 steps, giving 1920 by 1080. A 2560 by 1080 one is wider, so its
        // height does: 1080 / 9 = 120 steps, the same size, which is listed once. The division
        // rounds down, so the result fits inside the candidate.
        int steps = 0;
        if (ratio < own)
            steps = it->width / kRatioWidth;
        else if (ratio > own)
            steps = it->height / kRatioHeight;
        const Resolution derived{kRatioWidth * steps, kRatioHeight * steps, 0};
        if (steps > 0 && !Listed(found, derived)) found.push_back(derived);
    }
    return found;
}

void RenderingSettings::SetScreenSettings() {
    // A zero size gives no usable ratio, so the screen is left as it is.
    if (ResWidth == 0 || ResHeight == 0) return;
    const float ratio = static_cast<float>(ResHeight) / static_cast<float>(ResWidth);
    for (const Resolution& r : SupportedResolutions(Screen::Resolutions(), ratio)) {
        // Adds to what the list already holds, so a repeated call makes no duplicates and keeps
        // the front entry.
        if (!Listed(ResolutionSupported, r)) ResolutionSupported.push_back(r);
    }
    if (ResolutionSupported.empty()) return;
    ResId = 0;
    const Resolution& chosen = ResolutionSupported.front();
    log::Info("Resolution Now : {} | {}", chosen.width, chosen.height);
    if (Text* text = ResoluitonText.Get()) text->SetText(fmt::format("{} X {}", chosen.width, chosen.height));
    // A windowed game keeps the player's window, and its camera follows that window's shape.
    const Window* window = Window::Current();
    // No window counts as windowed, which leaves the camera's aspect alone.
    const bool fullScreen = window && window->FullScreen();
    Screen::SetResolution(chosen.width, chosen.height, fullScreen);
    // The aspect is width over height, the inverse of `ratio` above, and comes from the configured
    // size, not the chosen one: 1920 by 1080 gives about 1.78.
    if (Camera* camera = MainCamera(); camera && fullScreen)
        camera->SetAspect(static_cast<float>(ResWidth) / static_cast<float>(ResHeight));
}

// One of the two choices is enough to keep the restored materials; the changed ones come in when
// both are off. Callers must update ShadowOn or EdgeDetection before calling.
void RenderingSettings::UpdateMaterials() {
    LevelMaterialsMgr* materials = materialManager_.Get();
    if (!materials) return;
    if (ShadowOn || EdgeDetection)
        materials->RestoreMaterials();
    else
        materials->ChangeMaterials();
}

void RenderingSettings::ToggleShadow(bool t) {
    ShadowOn = t;
    StoreChoice(kShadowKey, t);
    // After SwitchMaterials(true) the choice is still recorded, but the light and the materials
    // stay untouched.
    if (!canEnableShadowAndEdge_) return;
    SceneObject* holder = Engine::Current().FindWithTag(kLightTag);
    if (Light* light = holder ? holder->GetComponent<Light>() : nullptr)
        light->shadows = t ? LightShadows::Soft : LightShadows::None;
    UpdateMaterials();
}

void RenderingSettings::ToggleEdge(bool t) {
    // Qualified with the namespace because the member of the same name hides the effect class
    // here.
    sl::EdgeDetection* effect = EffectOn<sl::EdgeDetection>(MainCamera());
    if (!effect) return;
    effect->SetEnabled(t);
    EdgeDetection = t;
    StoreChoice(kEdgeDetectionKey, t);
    if (canEnableShadowAndEdge_) UpdateMaterials();
}

void RenderingSettings::ToggleBloom(bool t) {
    Camera* camera = MainCamera();
    sl::Bloom* bloom = EffectOn<sl::Bloom>(camera);
    if (!bloom) return;
    bloom->SetEnabled(t);
    StoreChoice(kBloomKey, t);
    // Read from the store, not from the ColorGrading member, which OnStart restores after this
    // call.
    const int grading = Prefs().GetInt(kColorGradingKey, 0);
    // With grading stored as 1, turning bloom on gives its table full weight and switches the
    // separate pass off; turning bloom off switches that pass back on. With grading 0 the weight
    // is 0 and the pass is left alone.
    bloom->lutContribute = static_cast<float>(grading);
    // While bloom is on its table grades the colours; the separate pass only without it.
    if (Tonemapping* tonemapping = EffectOn<Tonemapping>(camera); tonemapping && grading >= 1)
        tonemapping->SetEnabled(!t);
}

void RenderingSettings::ToggleColorGrading(bool t) {
    Camera* camera = MainCamera();
    if (!camera) return;
    ColorGrading = t;
    StoreChoice(kColorGradingKey, t);
    // The stored bloom choice decides who grades. With bloom off the separate pass follows `t`;
    // with bloom on the weight of its table becomes 1 or 0 and the pass is not touched.
    if (Prefs().GetInt(kBloomKey, 0) == 0) {
        if (Tonemapping* tonemapping = EffectOn<Tonemapping>(camera)) tonemapping->SetEnabled(t);
    } else if (sl::Bloom* bloom = EffectOn<sl::Bloom>(camera)) {
        bloom->lutContribute = t ? 1.0f : 0.0f;
    }
}

void RenderingSettings::ToggleVignette(bool t) {
    Camera* camera = MainCamera();
    GameManager* game = GameManager::Instance();
    // Outside a running level the call changes and stores nothing, so at such a start the stored
    // choice reaches the member alone.
    if (!camera || !camera->Object().ActiveInHierarchy() || !game || !game->InLevelRunning) return;
    if (SceneObject* canvas = Engine::Current().FindWithTag(kCanvasTag)) {
        if (SceneObject* vignette = canvas->FindChild(kVignetteName)) vignette->SetActive(t);
    }
    Vignette = t;
    StoreChoice(kVignetteKey, t);
}

void RenderingSettings::AdjustSceneDetail(float detailLevel) {
    SceneObject* details = SceneDetails.Get();
    if (!details || details->ChildCount() == 0) return;
    const int groups = static_cast<int>(details->ChildCount());
    // The fraction is cut off, then the level is held to the groups there are: with three groups,
    // 1.9 shows one, 7 shows three and -1 shows none.
    const int shown = std::clamp(static_cast<int>(detailLevel), 0, groups);
    for (int i = 0; i < groups; ++i) details->Child(static_cast<std::size_t>(i)).SetActive(false);
    for (int i = 0; i < shown; ++i) details->Child(static_cast<std::size_t>(i)).SetActive(true);
    // Stores the level after clamping, not the one asked for.
    Prefs().SetInt(kDetailKey, shown);
}

void RenderingSettings::ToggleDetailHigh(bool on) {
    // Acts on the toggle going on. When another toggle goes off at the same time, its event must
    // not set a level of its own.
    if (on) AdjustSceneDetail(kHighDetail);
}

void RenderingSettings::ToggleDetailMedium(bool on) {
    if (on) AdjustSceneDetail(kMediumDetail);
}

void RenderingSettings::ToggleDetailLow(bool on) {
    if (on) AdjustSceneDetail(kLowDetail);
}

void RenderingSettings::SwitchMaterials(bool restore) {
    LevelMaterialsMgr* materials = materialManager_.Get();
    if (!materials) return;
    // Restoring also stops ToggleShadow and ToggleEdge from changing materials until this is
    // called with false. Without a materials manager the flag keeps its value.
    canEnableShadowAndEdge_ = !restore;
    if (restore)
        materials->RestoreMaterials();
    else if (!ShadowOn && !EdgeDetection)
        materials->ChangeMaterials();
}

}  // namespace sl
