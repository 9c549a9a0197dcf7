#pragma once
/// Keyed motion: a clip holds tracks, each driving one value of one object below the animated
/// root (a transform part, a declared component setting, a material property or a part of a node
/// of the model the object draws) by one curve per number. Clips know nothing of drawing, so a
/// model loader can hand its channels over as they are.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/curve.h"

namespace sl {

enum class PropertyKind {
    Position,      // local position, 3 numbers
    Rotation,      // local rotation as a quaternion x, y, z, w
    EulerAngles,   // local rotation as Euler degrees, 3 numbers; blended as a rotation
    Scale,         // local scale, 3 numbers
    Field,         // a declared setting of a component: a number, a flag or a vector
    Material,      // a material property of the object's renderer: 1 to 4 numbers
    NodePosition,  // a node of the object's model: local position, 3 numbers
    NodeRotation,  // a node of the object's model: local rotation as a quaternion x, y, z, w
    NodeScale,     // a node of the object's model: local scale, 3 numbers
};

/// Which value of which object a track drives.
struct AnimatedProperty {
    /// Object path below the animated root, names separated by '/'; empty is the root itself.
    std::string path;
    PropertyKind kind = PropertyKind::Position;
    /// Component type name (Field).
    std::string component;
    /// Setting name (Field), material property name (Material) or model node (Node kinds): the
    /// node's name, or "#" and its index for a node whose name is not its own.
    std::string name;

    /// Reads "position", "rotation", "quaternion", "scale", "material.<name>",
    /// "node.<node>.position", "node.<node>.quaternion", "node.<node>.scale" or
    /// "<Component>.<Setting>"; false for anything else.
    static bool Parse(std::string_view text, AnimatedProperty& out);
    std::string Text() const;
    friend bool operator==(const AnimatedProperty&, const AnimatedProperty&) = default;
};

/// How keys handed over from a model's channel join.
enum class KeyInterpolation { Linear, Step, CubicSpline };

struct ClipTrack {
    AnimatedProperty target;
    /// One curve per number of the value.
    std::vector<AnimationCurve> curves;

    /// The value at `time`, one number per curve, into `out` (at least as long as `curves`).
    void Sample(float time, std::span<float> out) const;
};

/// A named piece of keyed motion of a given length, played once or looped.
class AnimationClip {
public:
    std::string name;
    /// Seconds; the last key's time unless set longer.
    float length = 0;
    bool loop = false;
    std::vector<ClipTrack> tracks;

    /// Adds a track from a model channel: `times` in seconds, `values` holding `width` numbers per
    /// key, or for cubic splines three groups (in-tangent, value, out-tangent) per key. The clip's
    /// length grows to the last key. False (nothing added) when the counts do not fit.
    bool AddChannel(AnimatedProperty target, std::span<const float> times, std::span<const float> values,
                    int width, KeyInterpolation interpolation);
    /// Extends `length` to the last key of every track.
    void FitLength();
    /// Where `time` (any real number of seconds) falls in the clip: wrapped when looping, held
    /// within [0, length] otherwise.
    float LocalTime(double time) const;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

/// Number of values a kind carries: 3 or 4 for transform parts, 0 when it depends on the track.
int FixedWidth(PropertyKind kind);

}  // namespace sl
