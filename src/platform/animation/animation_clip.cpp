/*
 * Builds clips from keyed channel data, translates animated property names to typed targets and
 * back, and maps running time into a clip. AddChannel checks the counts, has ChannelCurve pull out
 * one curve per number, and then grows the clip's length to cover the new keys. Parse and Text
 * work from the same prefixes and part table, so a name added to one must be handled by the other.
 * LocalTime does the wrapping, as Sample passes its time to the curves unchanged.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sl {
namespace {

constexpr std::string_view kMaterialPrefix = "material.";
constexpr std::string_view kNodePrefix = "node.";

/// The parts of a model node a track can drive, as written after the node.
constexpr std::pair<std::string_view, PropertyKind> kNodeParts[] = {
    {"position", PropertyKind::NodePosition},
    {"quaternion", PropertyKind::NodeRotation},
    {"scale", PropertyKind::NodeScale},
};

/// Keys of one number of a channel. Linear keys get the slopes of their segments, which makes the
/// cubic curve a straight line between them.
AnimationCurve ChannelCurve(std::span<const float> times, std::span<const float> values, int width,
                            int component, KeyInterpolation interpolation) {
    std::vector<Keyframe> keys(times.size());
    // Counts the numbers from one key to the next. A cubic key of width 3 takes 9: three
    // in-tangents, three values, three out-tangents, so the value of component 1 in key 2 is at 2
    // * 9 + 3 + 1 = 22.
    const std::size_t stride = interpolation == KeyInterpolation::CubicSpline ? 3 * width : width;
    for (std::size_t i = 0; i < times.size(); ++i) {
        Keyframe& k = keys[i];
        k.time = times[i];
        if (interpolation == KeyInterpolation::CubicSpline) {
            k.inTangent = values[i * stride + component];
            k.value = values[i * stride + width + component];
            k.outTangent = values[i * stride + 2 * width + component];
        } else {
            k.value = values[i * stride + component];
        }
    }
    if (interpolation == KeyInterpolation::Step) {
        // An infinite out-tangent is what marks a step key; the in-tangents keep their default.
        for (Keyframe& k : keys) k.outTangent = std::numeric_limits<float>::infinity();
    } else if (interpolation == KeyInterpolation::Linear) {
        // The bound is written as i + 1 so that it holds for a single key, which gets no slope.
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            float span = keys[i + 1].time - keys[i].time;
            // Two keys at the same time would divide by zero, so they get slope 0. Otherwise a
            // rise from 1 to 3 within 0.5 s gives slope 4, set on both ends of the segment.
            float slope = span > 0 ? (keys[i + 1].value - keys[i].value) / span : 0;
            keys[i].outTangent = slope;
            keys[i + 1].inTangent = slope;
        }
    }
    return AnimationCurve(std::move(keys));
}

}  // namespace

// `out` is written only once the text is accepted, so a failure leaves it as it was. Success sets
// the kind and the names that kind uses; the path and any other names keep their old content, so
// pass a fresh object.
bool AnimatedProperty::Parse(std::string_view text, AnimatedProperty& out) {
    if (text == "position") {
        out.kind = PropertyKind::Position;
    } else if (text == "rotation") {
        out.kind = PropertyKind::EulerAngles;
    } else if (text == "quaternion") {
        out.kind = PropertyKind::Rotation;
    } else if (text == "scale") {
        out.kind = PropertyKind::Scale;
    } else if (text.starts_with(kMaterialPrefix) && text.size() > kMaterialPrefix.size()) {
        // A bare "material." does not get here; it falls to the last branch, which rejects it for
        // having nothing after the dot.
        out.kind = PropertyKind::Material;
        out.name = std::string(text.substr(kMaterialPrefix.size()));
    } else if (text.starts_with(kNodePrefix)) {
        // The part follows the last dot, so node names may hold dots.
        std::size_t dot = text.rfind('.');
        // For "node.arm.L.position" the last dot is at 10 and the prefix is 5 long, giving the 5
        // characters "arm.L". In "node.position" the only dot belongs to the prefix, and the min
        // keeps the unsigned subtraction from wrapping below zero; the check below then rejects
        // it.
        std::string_view node = text.substr(kNodePrefix.size(), dot - std::min(dot, kNodePrefix.size()));
        auto part = std::find_if(std::begin(kNodeParts), std::end(kNodeParts),
                                 [&](const auto& p) { return p.first == text.substr(dot + 1); });
        if (dot < kNodePrefix.size() || node.empty() || part == std::end(kNodeParts)) return false;
        out.kind = part->second;
        out.name = std::string(node);
    } else {
        // Here the first dot splits the text, so a setting name may hold further dots but a
        // component name may not.
        std::size_t dot = text.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) return false;
        out.kind = PropertyKind::Field;
        out.component = std::string(text.substr(0, dot));
        out.name = std::string(text.substr(dot + 1));
    }
    return true;
}

// Gives back the text Parse reads for the same target. The object path is not part of it.
std::string AnimatedProperty::Text() const {
    switch (kind) {
        case PropertyKind::Position:
            return "position";
        case PropertyKind::Rotation:
            return "quaternion";
        case PropertyKind::EulerAngles:
            return "rotation";
        case PropertyKind::Scale:
            return "scale";
        case PropertyKind::Material:
            return std::string(kMaterialPrefix) + name;
        case PropertyKind::Field:
            return component + "." + name;
        case PropertyKind::NodePosition:
        case PropertyKind::NodeRotation:
        case PropertyKind::NodeScale:
            for (const auto& [part, partKind] : kNodeParts) {
                if (partKind == kind) return std::string(kNodePrefix) + name + "." + std::string(part);
            }
    }
    return {};
}

// Transform parts have a set width that AddChannel enforces; 0 tells it to accept any width from 1
// to 4.
int FixedWidth(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Position:
        case PropertyKind::EulerAngles:
        case PropertyKind::Scale:
        case PropertyKind::NodePosition:
        case PropertyKind::NodeScale:
            return 3;
        case PropertyKind::Rotation:
        case PropertyKind::NodeRotation:
            return 4;
        default:
            return 0;
    }
}

void ClipTrack::Sample(float time, std::span<float> out) const {
    for (std::size_t i = 0; i < curves.size(); ++i) out[i] = curves[i].Evaluate(time);
}

bool AnimationClip::AddChannel(AnimatedProperty target, std::span<const float> times,
                               std::span<const float> values, int width, KeyInterpolation interpolation) {
    const std::size_t groups = interpolation == KeyInterpolation::CubicSpline ? 3 : 1;
    // The width is tested first, so a negative one never reaches the unsigned product. As an
    // example, 10 cubic keys of width 4 need exactly 120 values.
    if (width < 1 || width > 4 || times.empty() || values.size() != times.size() * groups * width)
        return false;
    int fixed = FixedWidth(target.kind);
    if (fixed != 0 && fixed != width) return false;
    ClipTrack track{std::move(target), {}};
    for (int c = 0; c < width; ++c)
        track.curves.push_back(ChannelCurve(times, values, width, c, interpolation));
    tracks.push_back(std::move(track));
    FitLength();
    return true;
}

void AnimationClip::FitLength() {
    for (const ClipTrack& t : tracks) {
        for (const AnimationCurve& c : t.curves) {
            // The length only ever grows, so one set longer by hand survives, and removing tracks
            // does not shorten the clip.
            if (c.Length() > 0) length = std::max(length, c.Keys().back().time);
        }
    }
}

float AnimationClip::LocalTime(double time) const {
    if (length <= 0) return 0;
    if (loop) {
        // Wrapped in double and narrowed last, so a long running time keeps its precision. With
        // length 2, time 5 gives 1 and -0.5 gives 1.5, while exactly 2 is back at 0.
        double wrapped = std::fmod(time, double(length));
        if (wrapped < 0) wrapped += length;
        return float(wrapped);
    }
    return float(std::clamp(time, 0.0, double(length)));
}

}  // namespace sl
