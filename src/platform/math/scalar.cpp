#include "platform/math/scalar.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sl {
namespace {

constexpr float kRelativeTolerance = 1e-6f;
/// Margin for values near zero: a few of the smallest floats.
constexpr float kAbsoluteTolerance = std::numeric_limits<float>::denorm_min() * 8;
/// 2^31 as a float; every float at or above it is outside int.
constexpr float kIntLimit = 2147483648.0f;

}  // namespace

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0;
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Repeat(float t, float length) {
    if (!(length > 0)) return 0;
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` for tiny negative t.
    return r >= length || r < 0 ? 0 : r;
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length - std::abs(t - length);
}

float Sign(float f) {
    return f >= 0 ? 1.0f : -1.0f;
}

float Round(float f) {
    float below = std::floor(f);
    float fraction = f - below;  // exact: both share the magnitude of f
    if (fraction > 0.5f) return below + 1;
    if (fraction < 0.5f) return below;
    return std::fmod(below, 2.0f) == 0 ? below : below + 1;
}

int RoundToInt(float f) {
    if (std::isnan(f)) return 0;
    float r = Round(f);
    if (r >= kIntLimit) return std::numeric_limits<int>::max();
    if (r < -kIntLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

bool Approximately(float a, float b) {
    return std::abs(b - a) <
           std::max(kRelativeTolerance * std::max(std::abs(a), std::abs(b)), kAbsoluteTolerance);
}

}  // namespace sl
