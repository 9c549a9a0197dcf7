#pragma once
/// The JSON text of vectors and rotations that saved state uses: {"x":1.0,"y":2.0,"z":3.0} and
/// {"x":0.0,"y":0.0,"z":0.0,"w":1.0}.

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/types.h"

namespace sl {

/// Fields in order x, y, z, no blanks, each number the shortest text that reads back exactly,
/// whole numbers with ".0". A non-finite component is written as null, so the text reads back
/// as nothing rather than as a wrong vector.
std::string ToJsonText(Vec3 v);
std::string ToJsonText(Quat q);

/// Reads one JSON object holding numbers "x", "y" and "z", in any order and spacing; other members
/// are ignored. Malformed text, a missing or non-numeric field, or a number beyond the float
/// range gives nullopt.
std::optional<Vec3> Vec3FromJsonText(std::string_view text);
/// As above with "w" too. A rotation of (near) zero length gives nullopt; others come back unit length.
std::optional<Quat> QuatFromJsonText(std::string_view text);

}  // namespace sl
