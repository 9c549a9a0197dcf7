#pragma once
/// A boost orb. The level manager numbers it by its place under the object tagged "Coin" and
/// shows or hides it at the level's start. The player takes it through the proxy box on it: points,
/// a launch upward, and after a delay the trail sprite, the particle pull and the trigger array.
/// An orb taken since the last platform checkpoint comes back when the player dies.

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class CoinSprite;
class Collider;
class ParticleAttractor;
class QuilloController;
class SceneObject;
template <class T>
class TypeInfo;

class Coin : public Component {
public:
    static constexpr int kPointsToAdd = 1;
    static constexpr float kVerticalBoostDelay = 1.0f;
    static constexpr float kVerticalBoost = 20.0f;

    static void Describe(TypeInfo<Coin>& type);

    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    /// Spawned at the orb when it is taken.
    Ref<SceneObject> Effect;
    AudioClip SfxOnGet;
    /// Given on a take by the player, taken back when the orb returns.
    int PointsToAdd = kPointsToAdd;
    /// Hidden each time the orb is enabled.
    Ref<CoinSprite> Sprite;
    /// Fired `VerticalBoostDelay` after the player took the orb.
    std::vector<Ref<SceneObject>> triggersWhenGet;
    float VerticalBoostDelay = kVerticalBoostDelay;
    /// Launch height factor; 0 or less: no launch and no camera change.
    float VerticalBoost = kVerticalBoost;
    /// The camera's vertical follow delay during the launch; negative leaves it alone.
    float FollowYDelay = -1.0f;
    /// Whether the orb is shown when the level starts.
    bool ActivateInitial = false;

    int CheckPointCounter() const { return checkPointCounter_; }

    /// Answers "AddProxy": only the player's box reports takes.
    void AddProxy(Ref<SceneObject> proxy);
    void OnGet(QuilloController& controller);
    void Hide();
    void Show();
    /// Brings the orb back when no new checkpoint was reached since the take.
    void OnPlayerDie();

protected:
    void OnEnable() override;
    void OnLateStep() override;

private:
    /// Saves the camera follow (or the first launch's values, still unrestored) and sets it for
    /// the launch; false when there is no follow to change.
    bool ChangeFollow();

    int index_ = -1;
    int checkPointCounter_ = -1;
    bool isEatByPlayer_ = true;
    bool followYOrg_ = false;
    float followYDelayOrg_ = 0.0f;
    Ref<SceneObject> fx_;
    Ref<ParticleAttractor> pal_;
    bool listening_ = false;
};

/// Sits on the orb's proxy box for the player and reports the player's proxy touching it.
class CoinProxy : public Component {
public:
    static void Describe(TypeInfo<CoinProxy>& type);

    Ref<Coin> CoinHost;

protected:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sl
