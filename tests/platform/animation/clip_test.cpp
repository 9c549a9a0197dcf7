/*
 * Checks how clips are read from JSON text or built from raw channels, and how playing them
 * reaches objects. The first tests work on clips alone, sampling tracks at chosen times and
 * comparing the values with the interpolation asked for. The last one runs the whole path: an
 * Animation plays a library clip, which writes to a component's declared fields and, through two
 * installed callbacks, to material values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_fixture.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/clip_file.h"
#include "platform/animation/pose.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

/// A component whose declared settings clips may drive.
class Lamp final : public Component {
public:
    float Intensity = 1;
    Vec3 Tint{1, 1, 1};
    bool Lit = false;
    // The names declared here are the ones that follow "Lamp." in a track's property. The fields
    // cover a single number, a vector of three and a flag.
    static void Describe(TypeInfo<Lamp>& type) {
        type.Field("Intensity", &Lamp::Intensity).Field("Tint", &Lamp::Tint).Field("Lit", &Lamp::Lit);
    }
};

// The buffer holds four floats, enough for a quaternion or a colour, so component must be 0 to 3.
// Numbers the track does not write stay 0.
float At(const ClipTrack& track, float time, int component = 0) {
    float v[4] = {};
    track.Sample(time, v);
    return v[component];
}

TEST(ClipFile, KeysJoinAsTheirInterpolationSaysAndGivenSlopesWin) {
    ClipRef clip = ReadClipText(R"({"tracks": [
        {"path": "A", "property": "position", "keys": [[0, [0, 0, 0]], [2, [4, 2, 0]]]},
        {"path": "A", "property": "Lamp.Intensity", "interpolation": "step", "keys": [[0, 1], [1, 3]]},
        {"property": "scale", "interpolation": "smooth", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]], [2, [4, 4, 4]]]},
        {"property": "material._Glow", "keys": [{"time": 0, "value": 0, "out": 0}, {"time": 1, "value": 1, "in": 0}]}],
        "loop": true})",
                                "test.json", "Test");
    ASSERT_TRUE(clip);
    // The clip is as long as its latest key, here at 2 s, although other tracks end at 1 s.
    EXPECT_FLOAT_EQ(clip->length, 2);
    EXPECT_TRUE(clip->loop);
    ASSERT_EQ(clip->tracks.size(), 4u);
    EXPECT_FLOAT_EQ(At(clip->tracks[0], 1, 0), 2);
    EXPECT_FLOAT_EQ(At(clip->tracks[0], 1, 1), 1);
    // A stepped key takes hold exactly at its own time: still 1 at 0.99, and 3 at 1.
    EXPECT_FLOAT_EQ(At(clip->tracks[1], 0.99f), 1);
    EXPECT_FLOAT_EQ(At(clip->tracks[1], 1), 3);
    EXPECT_FLOAT_EQ(At(clip->tracks[2], 1), 1) << "smooth keys pass through their values";
    // Flat at the first key, slope 2 (through its neighbours) at the second.
    EXPECT_FLOAT_EQ(At(clip->tracks[2], 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(At(clip->tracks[3], 0.5f), 0.5f)
        << "flat given slopes make an ease, half way at half time";
    // The ease starts slowly: at a quarter of the time it has reached about 0.16.
    EXPECT_LT(At(clip->tracks[3], 0.25f), 0.25f);
    EXPECT_EQ(clip->tracks[3].target.kind, PropertyKind::Material);
    EXPECT_EQ(clip->tracks[1].target.component, "Lamp");
    // The length is 2 s, so 5 s is two whole rounds and 1 s.
    EXPECT_FLOAT_EQ(clip->LocalTime(5), 1) << "a looping clip wraps";
}

TEST(ClipFile, NodeTracksNameTheirModelNodeAndPart) {
    // A node is given by its name, which may contain dots itself, or by "#" and a number.
    const std::pair<const char*, PropertyKind> cases[] = {
        {"node.Arm.L.quaternion", PropertyKind::NodeRotation},
        {"node.#3.position", PropertyKind::NodePosition},
        {"node.Tip.scale", PropertyKind::NodeScale},
    };
    for (const auto& [text, kind] : cases) {
        SCOPED_TRACE(text);
        AnimatedProperty p;
        ASSERT_TRUE(AnimatedProperty::Parse(text, p));
        EXPECT_EQ(p.kind, kind);
        EXPECT_EQ(p.Text(), text) << "written as read";
    }
    AnimatedProperty arm;
    ASSERT_TRUE(AnimatedProperty::Parse("node.Arm.L.quaternion", arm));
    EXPECT_EQ(arm.name, "Arm.L") << "the part follows the last dot";
}

TEST(ClipFile, EachBadClipIsOneError) {
    // Among them are too few numbers for the property, keys of unequal size, a key with an extra
    // item, a misspelt "keys" and a node property that names no node. For a node's turn the
    // accepted word is "quaternion", so "rotation" fails as well.
    const char* cases[] = {
        R"({"tracks": [{"property": "position", "keys": [[0, 1]]}]})",
        R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})",
        R"({"tracks": [{"property": "Lamp.Tint", "keys": [[0, [1, 2]], [1, [1, 2, 3]]]}]})",
        R"({"tracks": [{"property": "Lamp.Tint", "interpolation": "bouncy", "keys": [[0, 1]]}]})",
        R"({"tracks": [{"property": "Lamp.Tint", "keys": []}]})",
        R"({"tracks": [{"property": "Lamp.Tint", "keys": [[0, 1, 2]]}]})",
        R"({"tracks": {}})",
        R"({"tracks": [})",
        R"({"tracks": [{"property": "scale", "kyes": [[0, [1, 1, 1]]]}]})",
        R"({"tracks": [{"property": "node.Arm.rotation", "keys": [[0, [0, 0, 0]]]}]})",
        R"({"tracks": [{"property": "node.scale", "keys": [[0, [1, 1, 1]]]}]})",
        R"({"tracks": [{"property": "node.Arm.quaternion", "keys": [[0, [0, 0, 0]]]}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        ExpectErrors one(1);
        EXPECT_FALSE(ReadClipText(text, "bad.json", "Bad"));
    }
}

TEST(ClipChannels, ModelChannelsBecomeCurvesOfTheirInterpolation) {
    AnimationClip clip;
    // The keys are unevenly spaced, so time 2 lies half way through the second segment, between 10
    // and 30. Linear and the flat spline both give 20 there, while step still holds 10.
    const float times[] = {0, 1, 3};
    const float values[] = {0, 10, 30};
    ASSERT_TRUE(clip.AddChannel({"", PropertyKind::Field, "Lamp", "Intensity"}, times, values, 1,
                                KeyInterpolation::Linear));
    ASSERT_TRUE(clip.AddChannel({"", PropertyKind::Field, "Lamp", "Intensity"}, times, values, 1,
                                KeyInterpolation::Step));
    // In-slope, value, out-slope per key.
    const float spline[] = {0, 0, 0, 0, 10, 0, 0, 30, 0};
    ASSERT_TRUE(clip.AddChannel({"", PropertyKind::Field, "Lamp", "Intensity"}, times, spline, 1,
                                KeyInterpolation::CubicSpline));
    EXPECT_FLOAT_EQ(clip.length, 3);
    EXPECT_FLOAT_EQ(At(clip.tracks[0], 2), 20);
    EXPECT_FLOAT_EQ(At(clip.tracks[1], 2), 10);
    EXPECT_FLOAT_EQ(At(clip.tracks[2], 2), 20) << "flat ends, symmetric segment";
    // A quarter into that segment a straight line would be at 15, while the flat slope keeps the
    // curve near 13.
    EXPECT_LT(At(clip.tracks[2], 1.5f), 15);

    // Two keys of x, y, z, w: no turn, then 90 degrees about y. Eight numbers at four per key need
    // two times, hence the span over the first two.
    const float rotation[] = {0, 0, 0, 1, 0, 0.7071068f, 0, 0.7071068f};
    EXPECT_TRUE(clip.AddChannel({"Head", PropertyKind::Rotation, {}, {}}, std::span(times, 2), rotation, 4,
                                KeyInterpolation::Linear));
    EXPECT_FALSE(clip.AddChannel({"Head", PropertyKind::Rotation, {}, {}}, std::span(times, 2), rotation, 3,
                                 KeyInterpolation::Linear))
        << "a rotation has four numbers";
    EXPECT_FALSE(
        clip.AddChannel({"Head", PropertyKind::Position, {}, {}}, times, values, 3, KeyInterpolation::Linear))
        << "three keys of three numbers need nine values";
}

class ClipTargets : public AnimationTest {
protected:
    // Lamp has to be registered before a clip can find it by name.
    ClipTargets() { TypeRegistry::Get().Add<Lamp>("Lamp"); }
    // The callbacks are installed globally and one captures a local of the test by reference. They
    // are cleared here because that local is gone once the test body has returned.
    ~ClipTargets() override { SetMaterialChannel({}); }
};

TEST_F(ClipTargets, ClipsDriveDeclaredSettingsAndMaterialValues) {
    std::vector<std::pair<std::string, std::vector<float>>> written;
    // The reader supplies a material's present value and returns false for a name the material
    // lacks. That answer is what keeps _Unknown from ever being written.
    SetMaterialChannel({[](SceneObject&, std::string_view name, std::span<float> out) {
                            if (name != "_Color") return false;
                            for (float& v : out) v = 1;
                            return true;
                        },
                        [&](SceneObject&, std::string_view name, std::span<const float> values) {
                            written.emplace_back(std::string(name),
                                                 std::vector<float>(values.begin(), values.end()));
                        }});
    ASSERT_TRUE(Library().AddClipText("Glow", R"({"tracks": [
        {"path": "Bulb", "property": "Lamp.Intensity", "keys": [[0, 0], [1, 4]]},
        {"path": "Bulb", "property": "Lamp.Tint", "keys": [[0, [0, 0, 0]], [1, [1, 0.5, 0]]]},
        {"path": "Bulb", "property": "Lamp.Lit", "keys": [[0, 0], [1, 1]]},
        {"path": "Bulb", "property": "material._Color", "keys": [[0, [0, 0, 0, 1]], [1, [1, 0, 0, 1]]]},
        {"path": "Bulb", "property": "material._Unknown", "keys": [[0, 0], [1, 1]]},
        {"path": "Nobody", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 1, 1]]]}]})"));
    SceneObject& holder = Object("Holder");
    SceneObject& bulb = Object("Bulb", &holder);
    Lamp& lamp = bulb.AddComponent<Lamp>();
    // Inactive while the clip list is filled, so the component already has it on waking and starts
    // "Glow" without a call to Play. The track for "Nobody" finds no object, and the others play
    // on regardless.
    holder.SetActive(false);
    Animation& a = holder.AddComponent<Animation>();
    a.Clips = {"Glow"};
    holder.SetActive(true);
    // Three quarters of the way through: intensity 0.75 * 4 = 3, and the tint's green 0.75 * 0.5 =
    // 0.375.
    Frames(3, 0.25);
    EXPECT_FLOAT_EQ(lamp.Intensity, 3);
    EXPECT_TRUE(ApproxEqual(lamp.Tint, Vec3(0.75f, 0.375f, 0)));
    EXPECT_TRUE(lamp.Lit) << "a flag is on from one half";
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back().first, "_Color") << "a property the material lacks is left alone";
    EXPECT_THAT(written.back().second,
                testing::Pointwise(testing::FloatNear(1e-5f), {0.75f, 0.0f, 0.0f, 1.0f}));
}

}  // namespace
}  // namespace sl::test
