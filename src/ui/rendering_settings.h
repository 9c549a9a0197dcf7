#pragma once
/// The scene's rendering options: the 16:9 screen resolution, the global light's shadows, the
/// detail groups, the main camera's bloom, edge detection and colour grading, and the vignette
/// overlay of the level GUI. Each choice is applied at start from the preference store and stored
/// again whenever a settings widget changes it. Level zones switch the children of its scene
/// details' first two groups, one child per zone; a shadowing zone takes the materials over.
/// `Instance()` is the last to wake, and the last to start once one has started.

#include <string_view>
#include <vector>

#include "core/singleton.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/screen.h"
#include "platform/scene/type_info.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace sl {

class LevelMaterialsMgr;

class RenderingSettings final : public Singleton<RenderingSettings> {
public:
    static constexpr std::string_view kShadowKey = "Shadow";
    static constexpr std::string_view kBloomKey = "Bloom";
    static constexpr std::string_view kEdgeDetectionKey = "EdgeDetection";
    static constexpr std::string_view kVignetteKey = "Vignette";
    static constexpr std::string_view kColorGradingKey = "ColorGrading";
    static constexpr std::string_view kSunShaftKey = "SunShaft";
    static constexpr std::string_view kDetailKey = "Detail";
    /// The direct child of the object tagged "MainUICanvas" that is the vignette overlay.
    static constexpr std::string_view kVignetteName = "Vignette";
    static constexpr std::string_view kCanvasTag = "MainUICanvas";
    static constexpr std::string_view kLightTag = "GlobalLight";

    bool ShadowOn = true;
    bool FullScreen = true;  // read by nothing
    int ResWidth = 1920;
    int ResHeight = 1080;
    /// Index of the chosen resolution in `ResolutionSupported`; the first is always chosen.
    int ResId = 0;
    bool AntiAliasing = true;  // read by nothing
    /// Wanted when no choice is stored; only the start step sets it.
    bool Bloom = true;
    bool EdgeDetection = true;
    bool Vignette = true;
    bool ColorGrading = true;
    bool ColorGradingUseLut = true;  // read by nothing
    int ShaderLodHigh = 500;         // read by nothing
    int ShaderLodLow = 50;           // read by nothing
    /// Parent of the detail groups: group i shows while the detail level is above i.
    Ref<SceneObject> SceneDetails;
    /// Toggle i stands for detail level i (0 low, 1 medium, 2 high).
    std::vector<Ref<Toggle>> SceneDetailToggles;
    Ref<Text> ResoluitonText;
    /// The 16:9 resolutions found at start, the chosen one first.
    std::vector<Resolution> ResolutionSupported;

    static void Describe(TypeInfo<RenderingSettings>& type);

    void ToggleShadow(bool t);
    void ToggleBloom(bool t);
    void ToggleEdge(bool t);
    void ToggleVignette(bool t);
    void ToggleColorGrading(bool t);
    /// Shows the first `detailLevel` groups (truncated, at most all of them) and stores the count.
    void AdjustSceneDetail(float detailLevel);
    void ToggleDetailHigh(bool on);
    void ToggleDetailMedium(bool on);
    void ToggleDetailLow(bool on);
    /// A shadowing zone owns the shadows while `restore` is true: full materials, and the shadow
    /// and edge choices leave the light and the materials alone until it lets go.
    void SwitchMaterials(bool restore);
    /// Picks the 16:9 resolution and asks the screen for it.
    void SetScreenSettings();
    void ToggleAA(bool t) {}
    void ToggleFullScreen(bool t) {}

    /// The 16:9 resolutions among `candidates` for the ratio height / width, walked from the
    /// last; when none matches exactly, the largest ratio-sized area inside each candidate.
    static std::vector<Resolution> SupportedResolutions(const std::vector<Resolution>& candidates,
                                                        float ratio);

    bool CanEnableShadowAndEdge() const { return canEnableShadowAndEdge_; }
    /// The settings widgets act only on settings that have applied their own start step.
    bool HasStarted() const { return started_; }

private:
    void OnWake() override;
    void OnStart() override;
    /// Cheaper materials while neither shadows nor edge detection are on.
    void UpdateMaterials();
    /// The stored integer choice as a bool, or `fallback` when it is not stored.
    static bool StoredChoice(std::string_view key, bool fallback);

    Ref<LevelMaterialsMgr> materialManager_;
    bool canEnableShadowAndEdge_ = true;
    bool started_ = false;
};

}  // namespace sl
