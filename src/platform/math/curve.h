#pragma once
/// Keyed value curves: a value as a function of time, set by keys and their slopes.

#include <span>
#include <vector>

namespace sl {

/// One key: the value at a time, with the slope arriving at it and the slope leaving it.
/// An infinite slope on either side of a segment holds the earlier value across it (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// Cubic Hermite curve through its keys, held at the first and last value outside their times.
/// No keys evaluate to 0; one key is constant.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1); equal times give one key at v0.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);
    /// From (t0, v0) to (t1, v1) with flat slopes at both ends; equal times give one key at v0.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    std::span<const Keyframe> Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }
    /// Inserts a key in time order, after any key at the same time.
    void AddKey(Keyframe key);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace sl
