#pragma once
/// A scripted turn of the player's character (and optionally a follower) about the vertical axis,
/// step by step from the heading stored with the current checkpoint. The last step is never
/// turned: it only marks the end. The sequence holds the player while it runs, fires its triggers
/// when done and switches itself off.

#include <vector>

#include "platform/audio/sound_refs.h"
#include "platform/math/curve.h"
#include "platform/scene/component.h"
#include "platform/scene/curve_codec.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

class AudioSource;
class SceneObject;
class Transform;

class TurnPlayer : public Component {
public:
    /// One step: `degree` degrees at `speed` degrees per second of game time.
    struct Turn {
        float speed = 10.0f;
        float degree = 90.0f;

        static void Describe(StructInfo<Turn>& info) {
            info.Field("speed", &Turn::speed).Field("degree", &Turn::degree);
        }
    };

    static void Describe(TypeInfo<TurnPlayer>& type);

    std::vector<Turn> turns;
    /// Turns along with the character.
    Ref<SceneObject> follower;
    /// The step in which the follower plays `exceptionAnimCurve` in place of the turn (-1: none).
    int followerExceptTurn = -1;
    /// Degrees per frame by seconds into the exception step; used with two keys or more.
    AnimationCurve exceptionAnimCurve;
    Ref<AudioSource> audio;
    SoundEvent RotateEvent;
    std::vector<Ref<SceneObject>> triggersWhenFinished;
    bool lockPlayer = true;

    /// The step being turned; -1 when idle.
    int StepId() const { return id_; }

protected:
    void OnEnable() override;
    void OnStep() override;

private:
    static constexpr int kIdle = -1;
    static constexpr float kBetweenSteps = -1.0f;
    static constexpr int kMinCurveKeys = 2;

    int StepCount() const { return static_cast<int>(turns.size()); }
    bool FollowerExcepted() const { return followerExceptTurn != kIdle && id_ == followerExceptTurn; }
    void Begin(Transform& player);
    Routine Steps();
    void BeginStep();
    /// The step is done: both end exactly on their heading.
    void Snap(Transform& player, const Turn& turn);
    void TurnFollower(float degrees, float frameSeconds);
    void Finish();
    void SwitchPlayer(bool on) const;

    Ref<SceneObject> player_;
    int id_ = kIdle;
    int nextId_ = kIdle;
    float angleTotalPerTurn_ = kBetweenSteps;
    float angleOrg_ = -1.0f;
    float angleOrgFollower_ = -1.0f;
    float exceptionAnimTime_ = -1.0f;
};

}  // namespace sl
