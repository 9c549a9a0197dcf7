#pragma once
/// Boxes in level data: {"center": [x, y, z], "size": [x, y, z]}; an absent key keeps its value.

#include "platform/math/bounds.h"
#include "platform/scene/field_codec.h"

namespace sl {

template <>
struct FieldCodec<Bounds> {
    static bool Read(const Value& v, Bounds& out, FieldReader& r) {
        if (!v.IsObject()) return r.Error("expected {\"center\": [x, y, z], \"size\": [x, y, z]}"), false;
        Vec3 center = out.Center();
        Vec3 size = out.Size();
        if (const Value* c = v.Find("center"); c && !FieldCodec<Vec3>::Read(*c, center, r)) return false;
        if (const Value* s = v.Find("size"); s && !FieldCodec<Vec3>::Read(*s, size, r)) return false;
        out = Bounds(center, size);
        return true;
    }
    static Value Write(const Bounds& b) {
        return Value::Object{{"center", FieldCodec<Vec3>::Write(b.Center())},
                             {"size", FieldCodec<Vec3>::Write(b.Size())}};
    }
    static void Remap(Bounds&, const RefRemap&) {}
};

}  // namespace sl
