/*
 * Converts animation curves to and from lists of keys. Reading gathers the keys in a local list
 * and assigns the curve only at the end, so a bad key leaves the old curve untouched.
 */
#pragma once
/// Curves in level data: a list of keys, each [time, value] or [time, value, inTangent, outTangent].

#include "platform/math/curve.h"
#include "platform/scene/field_codec.h"

namespace sl {

template <>
struct FieldCodec<AnimationCurve> {
    static bool Read(const Value& v, AnimationCurve& out, FieldReader& r) {
        if (!v.IsArray()) return r.Error("expected a list of keys"), false;
        std::vector<Keyframe> keys;
        keys.reserve(v.AsArray().size());
        for (const Value& key : v.AsArray()) {
            float f[4] = {0, 0, 0, 0};
            // A pair keeps both tangents at 0: [1, 5] becomes time 1, value 5, tangents 0 and 0.
            // Other keys go to the four-number reader.
            if (key.IsArray() && key.AsArray().size() == 2) {
                if (!detail::ReadFloats<2>(key, f, r)) return false;
            } else if (!detail::ReadFloats<4>(key, f, r)) {
                return false;
            }
            keys.push_back({f[0], f[1], f[2], f[3]});
        }
        out = AnimationCurve(std::move(keys));
        return true;
    }
    static Value Write(const AnimationCurve& curve) {
        Value::Array a;
        for (const Keyframe& k : curve.Keys()) {
            // Tangents are written even when 0, so output has four numbers per key.
            a.push_back(
                Value::Array{double(k.time), double(k.value), double(k.inTangent), double(k.outTangent)});
        }
        return a;
    }
    static void Remap(AnimationCurve&, const RefRemap&) {}
};

}  // namespace sl
