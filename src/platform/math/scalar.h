#pragma once
/// Scalar helpers with the engine's conventions: lerp clamps its parameter, sign(0) is +1,
/// rounding takes halves to the even neighbour.

namespace sl {

/// `t` limited to [0, 1].
float Clamp01(float t);
/// Mix of a and b with `t` clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where `value` lies from a (0) to b (1), clamped to [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);
/// `current` moved towards `target` by at most `maxDelta`, never past it.
float MoveTowards(float current, float target, float maxDelta);
/// Shortest turn in degrees from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
/// `t` wrapped into [0, length); 0 for a length that is not positive.
float Repeat(float t, float length);
/// `t` bouncing between 0 and `length`: up, down, up...
float PingPong(float t, float length);
/// +1 for zero and above, -1 below.
float Sign(float f);
/// Nearest whole number; halves go to the even neighbour (0.5 -> 0, 1.5 -> 2).
float Round(float f);
/// Round() as an int, saturated at the int range; NaN gives 0.
int RoundToInt(float f);
/// Equal within one part in a million of the larger magnitude (a tiny absolute margin near 0).
bool Approximately(float a, float b);

}  // namespace sl
