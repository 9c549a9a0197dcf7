#pragma once
/// The end credits: the game is over once they start (the level stopped, progress wiped but for
/// the story keys, the publisher told). The per-language credits fade in and scroll from top to
/// bottom; a quit panel and a back panel lead out of the game or back to the start screen, which
/// first destroys the hub and the house.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class ScrollRect;
class SceneObject;
class Text;

class EndCredits final : public Component {
public:
    static constexpr std::string_view kQuitPanelFile = "UI/EndCreditsQuitPanel.txt";
    static constexpr std::string_view kCreditsFile = "UI/EndCredits.txt";
    static constexpr std::string_view kStartScene = "Start";
    static constexpr std::string_view kSubmitButton = "Submit";

    Ref<Text> text;
    Ref<ScrollRect> scroll;
    float textFadeDuration = 2;
    /// View heights per second.
    float scrollSpeed = 0.02f;
    Ref<SceneObject> QuitPanel;
    Ref<SceneObject> BackPanel;
    Ref<Text> QuitText;
    Ref<Text> QuitBtnText;
    Ref<Text> NoQuitBtnText;
    Ref<Text> BackText;
    Ref<Text> BackBtnText;
    Ref<Text> NoBackBtnText;
    /// Placed in a level: such credits remove themselves when the hub exists.
    bool InLevel = false;

    static void Describe(TypeInfo<EndCredits>& type);

    void QuitGame();
    void BackGame();
    /// Hides the quit panel when shown, else the back panel.
    void closePanel();
    void quitGame();
    void backGame();

    /// Destroys the hub and the house, then loads the start screen; outlives the credits.
    static Routine BackToStart();

private:
    void OnWake() override;
    void OnStart() override;
    void OnStep() override;

    void EndTheGame();
    /// Credits placed in a level stand down under a running hub: deactivated, nothing else.
    bool StandsDownForHub();
    void LoadQuitPanel();
    /// Reads a per-language file of the credits and hands its text to `use`.
    Routine LoadText(std::string_view file, std::string_view errorLine,
                     void (EndCredits::*use)(const std::string&));
    void FillQuitPanel(const std::string& panel);
    void LoadCredits();
    void ShowCredits(const std::string& credits);
    void SetTextAlpha(float alpha);
    Routine FadeIn();
    Routine Scroll();
};

}  // namespace sl
