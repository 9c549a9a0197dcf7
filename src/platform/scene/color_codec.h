#pragma once
/// Colours in level data: hex text "#RRGGBB" / "#RRGGBBAA", or a list of three or four numbers.

#include "platform/math/color.h"
#include "platform/scene/field_codec.h"

namespace sl {

template <>
struct FieldCodec<Color> {
    static bool Read(const Value& v, Color& out, FieldReader& r) {
        if (v.IsString()) {
            auto color = Color::FromHex(v.AsString());
            if (!color) return r.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""), false;
            out = *color;
            return true;
        }
        float f[4] = {0, 0, 0, 1};
        if (v.IsArray() && v.AsArray().size() == 3) {
            if (!detail::ReadFloats<3>(v, f, r)) return false;
        } else if (!detail::ReadFloats<4>(v, f, r)) {
            return false;
        }
        out = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    static Value Write(const Color& c) { return c.ToHex(); }
    static void Remap(Color&, const RefRemap&) {}
};

}  // namespace sl
