#pragma once
/// A timed fight against a walking boss. While the shown timer counts down the boss walks without
/// minding edges; the fight is won when the time runs out with the player alive, and lost when
/// the boss dies first. A lost fight shows a panel whose buttons start again from the checkpoint
/// or skip the fight as won. Pausing is blocked while a fight runs.

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class AIRandomWalk;
class Button;
class CharacterBehavior;
class QuilloController;
class SceneObject;
class Slider;
class Text;
template <class T>
class TypeInfo;

class BossFightTimer final : public Component {
public:
    static constexpr float kNoFight = -1.0f;

    static void Describe(TypeInfo<BossFightTimer>& type);

    /// The boss's controller; its object carries the boss's character and walker.
    Ref<QuilloController> Target;
    /// Seconds of game time.
    float fightTimeTotal = 30.0f;
    /// Holds the text "Text_Timer" and the slider "Bar_Timer".
    Ref<SceneObject> uiTimer;
    /// Holds the buttons "Buttons/Continue" and "Buttons/Skip".
    Ref<SceneObject> uiLostPanel;
    std::vector<Ref<SceneObject>> triggersWhenWin;

    /// Remaining seconds; `kNoFight` while no fight runs.
    float RemainingTime() const { return time_; }

    /// The lost panel's buttons: unlock and die to start again, or take the fight as won.
    void OnContinue();
    void OnSkip();

    void Win();
    void Lost();
    void StartBoss();
    void StopBoss();
    void LockPlayer(bool lock);
    void GetPlayer();

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStep() override;
    void OnDestroy() override;

private:
    void ShowTimer(bool shown);
    void ShowLostPanel(bool shown);
    void ShowTime();

    float time_ = kNoFight;
    Ref<Text> timeText_;
    Ref<Slider> timeProgressBar_;
    Ref<CharacterBehavior> boss_;
    Ref<QuilloController> bossController_;
    Ref<AIRandomWalk> bossWalk_;
    Ref<CharacterBehavior> player_;
    Ref<Button> continueButton_;
    Ref<Button> skipButton_;
};

}  // namespace sl
