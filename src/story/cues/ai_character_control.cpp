/*
 * Steers a character towards a target while its gaze moves between timed look targets. SetTarget
 * stores the order and restarts StartWalk, which waits for the end of the frame and then either
 * hands the character to the camera follow or starts the clock itself. With a follow,
 * OnCameraFollowStart starts the clock instead. While the clock is below 0, steps do nothing;
 * otherwise each step updates the gaze, works out a move and passes both to the character.
 */
#include "story/cues/ai_character_control.h"

#include "platform/math/vector_ops.h"
#include "platform/navigation/nav_agent.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/type_info.h"
#include "story/cues/follow.h"
#include "story/cues/third_person_character.h"

namespace sl {

namespace {
/// How far ahead the character looks when an entry names nothing.
constexpr float kLookAhead = 100;

// Height is ignored, so a target on a step or with a raised pivot still counts as reached.
float GroundDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec3{a.x - b.x, 0, a.z - b.z});
}
}  // namespace

void AICharacterControl::Describe(TypeInfo<AICharacterControl>& type) {
    type.Field("agent", &AICharacterControl::agent)
        .Field("character", &AICharacterControl::character)
        .Field("target", &AICharacterControl::target)
        .Field("targetChangeTolerance", &AICharacterControl::targetChangeTolerance)
        .Field("speed", &AICharacterControl::speed)
        .Field("lookTargets", &AICharacterControl::lookTargets)
        .Field("cameraFollow", &AICharacterControl::cameraFollow)
        .Field("walkSfxPitch", &AICharacterControl::walkSfxPitch)
        .Field("targetPos", &AICharacterControl::targetPos)
        .Operation("OnCameraFollowStart", &AICharacterControl::OnCameraFollowStart);
}

void AICharacterControl::OnWake() {
    agent = GetComponent<NavAgent>();
    if (!agent) agent = Object().GetComponentInChildren<NavAgent>(true);
    character = GetComponent<ThirdPersonCharacter>();
}

void AICharacterControl::OnStart() {
    Start(StartWalk(), "StartWalk");
}

void AICharacterControl::OnEnable() {
    time_ = kIdle;
}

void AICharacterControl::OnDisable() {
    time_ = kIdle;
}

void AICharacterControl::SetTarget(Ref<SceneObject> newTarget, float newSpeed,
                                   const std::vector<LookTarget>* newLookTargets, Ref<Follow> follow) {
    target = newTarget;
    speed = newSpeed;
    cameraFollow = follow;
    if (newLookTargets) lookTargets = *newLookTargets;
    // Ends a start still waiting for its end of frame, so two orders in one frame lead to a single
    // start with the latest values.
    StopRoutine("StartWalk");
    Start(StartWalk(), "StartWalk");
}

void AICharacterControl::OnCameraFollowStart() {
    time_ = 0;
}

Routine AICharacterControl::StartWalk() {
    co_await EndOfFrame();
    if (character) {
        if (speed > 0) {
            character->SetWalkSfxPitch(walkSfxPitch);
            character->SetWalkSfxVolumeScale(speed);
        } else {
            // A character that is placed rather than walked, or has speed 0, makes no footstep
            // sound.
            character->SetWalkSfxVolumeScale(0);
        }
    }
    if (cameraFollow) {
        cameraFollow->SetTarget(&Object());
    } else {
        time_ = 0;
    }
}

Vec3 AICharacterControl::AheadPoint() const {
    return GetTransform().Position() + GetTransform().Forward() * kLookAhead;
}

void AICharacterControl::OnStep() {
    if (time_ < 0) return;
    UpdateLookTimetable();
    const Vec3 move = target ? WalkMove() : Vec3{0};
    Vec3 look = targetPos;
    if (!lookTargets.empty()) {
        // Equal times mark the rest on the last entry, where the division would be by zero.
        // Otherwise, between entries at 2 s and 5 s, a clock of 3.5 gives (3.5 - 2) / (5 - 2) =
        // 0.5, halfway between the two points.
        look = nextTime_ == currTime_
                   ? currLookTarget_
                   : Lerp(currLookTarget_, nextLookTarget_, (time_ - currTime_) / (nextTime_ - currTime_));
    }
    lookPosition_ = look;
    if (character) character->Move(move, false, false, look, -1);
    // A negative speed pins the character to the target's x and z on each step, keeping its own
    // height; WalkMove has returned zero for this case.
    if (target && speed < 0) {
        const Vec3 goal = target->GetTransform().Position();
        Transform& t = GetTransform();
        t.SetPosition(Vec3{goal.x, t.Position().y, goal.z});
    }
}

Vec3 AICharacterControl::WalkMove() {
    if (speed < 0) return Vec3{0};
    const Vec3 goal = target->GetTransform().Position();
    // Small shifts of the target are ignored, so the agent is not given a new destination for
    // every tiny movement.
    if (GroundDistance(goal, targetPos) > targetChangeTolerance) {
        targetPos = goal;
        if (agent) agent->SetDestination(targetPos);
    }
    const Vec3 here = GetTransform().Position();
    Vec3 move{0};
    // Within the tolerance the move stays zero, which also avoids normalizing a vector of almost
    // no length.
    if (GroundDistance(here, targetPos) > targetChangeTolerance) {
        move = Normalized(Vec3{targetPos.x - here.x, 0, targetPos.z - here.z}) * speed;
    }
    if (agent) {
        // A destination the target never moved away from is still the one to walk to.
        if (!agent->HasDestination()) agent->SetDestination(targetPos);
        // The character does the moving, so the agent is told where the body stands before it is
        // asked for a velocity. That velocity then replaces the straight-line move computed above.
        agent->SetNextPosition(here);
        move = agent->DesiredVelocity();
    }
    return move;
}

// Picks the two look points and their times for this step, then advances the clock. Entries must
// be in ascending time: the last one is taken as the end, and the search stops at the first entry
// still to come.
void AICharacterControl::UpdateLookTimetable() {
    if (lookTargets.empty()) return;
    const Vec3 ahead = AheadPoint();
    // Before the first entry the gaze starts from the object last looked at, which may come from
    // an earlier timetable, or from the point ahead if there is none.
    currLookTarget_ = currLookTargetTm_ ? currLookTargetTm_->GetTransform().Position() : ahead;
    const LookTarget& last = lookTargets.back();
    if (time_ >= last.time) {
        if (last.target) {
            currLookTarget_ = last.target->GetTransform().Position();
            if (character) character->lookTarget = last.target;
        }
        currLookTargetTm_ = last.target;
        nextLookTarget_ = currLookTarget_;
        // The clock is not advanced past this point, so the gaze stays on the last entry and
        // follows its target if that moves.
        currTime_ = nextTime_ = time_;
        return;  // resting on the last entry
    }
    // Time 0 is the start of the stretch leading to the first entry; for later entries the one
    // before replaces it.
    currTime_ = 0;
    for (std::size_t i = 0; i < lookTargets.size(); ++i) {
        const LookTarget& next = lookTargets[i];
        if (next.time <= time_) continue;
        nextLookTarget_ = next.target ? next.target->GetTransform().Position() : ahead;
        nextTime_ = next.time;
        if (i > 0) {
            const LookTarget& before = lookTargets[i - 1];
            if (before.target) currLookTarget_ = before.target->GetTransform().Position();
            currTime_ = before.time;
            currLookTargetTm_ = before.target;
        }
        break;
    }
    time_ += Time::DeltaTime();
}

}  // namespace sl
