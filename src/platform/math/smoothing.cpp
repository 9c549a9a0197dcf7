/*
 * Eases values towards a goal, either with a damped spring advanced step by step or with a cubic
 * curve. Both SmoothDamp forms limit the spring's stretch, update velocity and position with the
 * same decay, then check whether the goal was passed. The caller must keep a separate velocity for
 * each moving value and pass it back at the next step.
 */
#include "platform/math/smoothing.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace sl {
namespace {

/// Shorter smooth times would make the spring constant explode.
constexpr float kMinSmoothTime = 1e-4f;

struct Spring {
    float omega;
    float decay;
};

/// The spring for one step: omega = 2 / smoothTime, and a polynomial fit of exp(-omega * dt).
Spring SpringFor(float smoothTime, float deltaTime) {
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // With smoothTime 0.5 and deltaTime 0.1, omega is 4 and x is 0.4, giving 0.6703, as exp(-0.4)
    // does.
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Written as a negation so that NaN also ends here, with velocity untouched.
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    Spring spring = SpringFor(smoothTime, deltaTime);
    float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    float goal = target;
    // When the gap was limited, the spring aims at this nearer point; goal keeps the real target
    // for the check below.
    target = current - change;
    float temp = (velocity + spring.omega * change) * deltaTime;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    float output = target + (change + temp) * spring.decay;
    if ((goal - current > 0) == (output > goal)) {
        // Passed the goal: stop on it.
        velocity = 0;
        return goal;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    Spring spring = SpringFor(smoothTime, deltaTime);
    float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    Vec3 change = current - target;
    float changeSq = glm::dot(change, change);
    // Scaling the whole vector keeps its direction, unlike a clamp on each axis. A zero gap never
    // enters, so nothing is divided by zero.
    if (changeSq > maxChange * maxChange) change = change / std::sqrt(changeSq) * maxChange;
    Vec3 goal = target;
    target = current - change;
    Vec3 temp = (velocity + spring.omega * change) * deltaTime;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    Vec3 output = target + (change + temp) * spring.decay;
    // Positive once output lies beyond the goal along the direction of approach.
    if (glm::dot(goal - current, output - goal) > 0) {
        velocity = Vec3(0);
        return goal;
    }
    return output;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // For example, t = 0.25 becomes 0.0625 * 2.5 = 0.15625.
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

}  // namespace sl
