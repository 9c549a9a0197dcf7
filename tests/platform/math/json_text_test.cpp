/*
 * Pins the JSON text form of vectors and rotations from both sides. Writing is compared character
 * by character, then written text is fed back to the readers, and finally hand-written text must
 * be accepted or refused. The readers return an optional, so a refusal is an empty result and
 * never a partly filled value.
 */
#include "platform/math/json_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/math/rotation.h"

namespace sl {
namespace {

TEST(JsonText, VectorsAndRotationsWriteCompactFieldsWithDecimalPoints) {
    EXPECT_EQ(ToJsonText(Vec3(1, 2, 3)), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_EQ(ToJsonText(Vec3(-0.5f, 0.1f, 100000)), R"({"x":-0.5,"y":0.1,"z":100000.0})");
    EXPECT_EQ(ToJsonText(Vec3(1e20f, 0, -0.0f)), R"({"x":1E+20,"y":0.0,"z":-0.0})");
    EXPECT_EQ(ToJsonText(IdentityQuat()), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
    // JSON has no NaN, so the writer puts null there. The reader refuses null, so such a vector
    // does not survive a round trip.
    EXPECT_EQ(ToJsonText(Vec3(NAN, 1, 1)), R"({"x":null,"y":1.0,"z":1.0})");
}

TEST(JsonText, ReadsBackExactly) {
    for (Vec3 v : {Vec3(1, 2, 3), Vec3(0.1f, -1.0f / 3, 12345.678f), Vec3(1e-30f, 3e38f, -7e-45f)}) {
        std::optional<Vec3> back = Vec3FromJsonText(ToJsonText(v));
        ASSERT_TRUE(back) << ToJsonText(v);
        EXPECT_EQ(*back, v);
    }
    // Compared with plain equality: although the reader repairs rotations that are off unit
    // length, it must leave one that is already unit length untouched.
    Quat q = FromEuler({30, 45, 60});
    std::optional<Quat> back = QuatFromJsonText(ToJsonText(q));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, q.x);
    EXPECT_EQ(back->y, q.y);
    EXPECT_EQ(back->z, q.z);
    EXPECT_EQ(back->w, q.w);
}

TEST(JsonText, ToleratesSpacingOrderIntegersAndExtraMembers) {
    EXPECT_EQ(Vec3FromJsonText(" {\n \"z\" : 3 ,\"x\":1, \"y\": 2.5e0 }\n"), Vec3(1, 2.5f, 3));
    EXPECT_EQ(Vec3FromJsonText(R"({"x":1,"y":2,"z":3,"w":4,"note":"a","more":{"x":"no"},"list":[1]})"),
              Vec3(1, 2, 3));
    // The inner x sits in a nested object and must not replace the outer one.
    EXPECT_EQ(Vec3FromJsonText(R"({"x":1,"y":2,"z":3,"deep":[[[[[[[[[[{"x":[]}]]]]]]]]]]})"), Vec3(1, 2, 3));
    // The last of repeated members counts.
    EXPECT_EQ(Vec3FromJsonText(R"({"x":"bad","x":1,"y":2,"z":3})"), Vec3(1, 2, 3));
    // A rotation written off unit length comes back usable.
    std::optional<Quat> q = QuatFromJsonText(R"({"w":2,"x":0,"y":0,"z":0})");
    ASSERT_TRUE(q);
    EXPECT_TRUE(ApproxEqual(*q, IdentityQuat()));
}

TEST(JsonText, MalformedOrAbsurdTextReadsAsNothing) {
    const char* bad[] = {
        "",
        "null",
        "[1,2,3]",
        "1",
        R"({"x":1,"y":2})",
        R"({"x":1,"y":2,"z":"3"})",
        R"({"x":1,"y":2,"z":null})",
        R"({"x":1,"y":2,"z":true})",
        R"({"x":1,"y":2,"z":[3]})",
        R"({"x":1,"y":2,"z":{"v":3}})",
        R"({"x":1,"y":2,"z":3)",
        R"({"x":1,"y":2,"z":3}})",
        R"({"x":1,"y":2,"z":3} trailing)",
        R"({"x":1,"y":2,"z":3}{"x":1,"y":2,"z":3})",
        R"({"x":1e39,"y":2,"z":3})",
        R"({"x":1e400,"y":2,"z":3})",
        R"({"x":NaN,"y":2,"z":3})",
        R"({"x":1.0,"y":2,0,"z":3})",
        R"({x:1,y:2,z:3})",
        R"({"x":1,"y":2,"z":3,})",
    };
    for (const char* text : bad) EXPECT_FALSE(Vec3FromJsonText(text)) << text;
    EXPECT_FALSE(Vec3FromJsonText(std::string(100000, '[')));
    // Well formed and complete, so only the size of the padding can be the reason to refuse it.
    EXPECT_FALSE(Vec3FromJsonText(R"({"x":1,"y":2,"z":3,"pad":")" + std::string(10000, 'a') + "\"}"));
    // Four zeros have no length to scale to one, so no rotation can be made of them.
    EXPECT_FALSE(QuatFromJsonText(R"({"x":0,"y":0,"z":0,"w":0})"));
    EXPECT_FALSE(QuatFromJsonText(R"({"x":0,"y":0,"z":1})"));
}

}  // namespace
}  // namespace sl
