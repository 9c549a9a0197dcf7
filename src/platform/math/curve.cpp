/*
 * Builds keyed curves and evaluates them by cubic Hermite interpolation. The constructor and
 * AddKey keep the keys sorted by time, which the binary search in Evaluate relies on. Evaluate
 * answers times outside the keys itself and hands the rest to EvaluateSegment.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sl {
namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

/// The curve between two keys at `time`, which lies in [a.time, b.time).
float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
    // Tested before the blend, where an infinite slope would yield infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float span = b.time - a.time;
    float t = (time - a.time) / span;
    float t2 = t * t;
    float t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    // Slopes are per unit of time while t runs from 0 to 1, hence the factor span. Flat keys (0,
    // 0) and (2, 10) at time 0.5 give t = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0, 0}});
    float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0, 0}});
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Negated so that a NaN time also takes the first value; in the search below it would find no
    // next key.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The first key after `time`; the one before it starts the segment.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0}, EarlierTime);
    return EvaluateSegment(*(next - 1), *next, time);
}

void AnimationCurve::AddKey(Keyframe key) {
    // Landing after keys of equal time makes the new key the one that starts the following
    // segment.
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierTime), key);
}

}  // namespace sl
