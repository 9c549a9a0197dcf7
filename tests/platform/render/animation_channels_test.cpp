#include "platform/render/animation_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/animation/animation.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/render/assets.h"
#include "platform/render/material_list.h"
#include "platform/render/model_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "render_fixture.h"
#include "support/expect_errors.h"

namespace sl::test {
namespace {

// "WavingFlag": a flag skinned to a root and a tip bone (its skin's middle joint names no node),
// and a pole node with a plain mesh. "Raise" lifts the tip from 0 to 2 and the pole from 0 to 1
// over a second; "Lower" holds the tip at -1.
class AnimationChannelsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RenderAssets::SetContentFolder(std::filesystem::path(SL_RENDER_TEST_CONTENT));
        RegisterAnimationTypes(TypeRegistry::Get());
        ConnectAnimation(animation.Library());
        MakeCamera({0, 0, -5}, {0, 0, 0});
    }

    /// An inactive object drawing the flag model, so components added next get their settings in
    /// before they wake.
    SceneObject& Flag(const std::string& name) {
        SceneObject& o = engine.CreateObject(name);
        o.SetActive(false);
        o.AddComponent<ModelRenderer>().SetModel(Model::Load("WavingFlag"));
        return o;
    }
    Animation& Play(SceneObject& o, std::vector<std::string> clips) {
        Animation& a = o.AddComponent<Animation>();
        a.Clips = std::move(clips);
        o.SetActive(true);
        return a;
    }
    void Frames(int count, double delta) {
        for (int i = 0; i < count; ++i) engine.RunFrame(delta);
    }
    /// Height of the flag's top corner as drawn (bent by the tip bone), and of the pole's node.
    float TipY(const SceneObject& o) const { return Parts(o)[0].mesh->Vertices()[2].y; }
    float PoleY(const SceneObject& o) const { return Parts(o)[1].model[3].y; }

    AnimationSystem& animation = engine.AddSystem<AnimationSystem>();

private:
    std::vector<DrawPart> Parts(const SceneObject& o) const {
        std::vector<DrawPart> parts;
        o.GetComponent<ModelRenderer>()->CollectParts(*Camera::Main(), parts);
        EXPECT_EQ(parts.size(), 2u);
        return parts;
    }
};

TEST_F(AnimationChannelsTest, AModelsClipPlaysByNameOnItsNodesAndCrossFades) {
    SceneObject& flag = Flag("Flag");
    EXPECT_FLOAT_EQ(TipY(flag), 0.5f) << "rest pose";
    Animation& a = Play(flag, {"WavingFlag/Raise", "WavingFlag/Lower"});
    ASSERT_TRUE(a.State("WavingFlag/Raise")->Clip());
    EXPECT_FLOAT_EQ(a.State("WavingFlag/Raise")->Length(), 1);

    Frames(2, 0.25);  // frames are at most a third of a second long
    EXPECT_NEAR(TipY(flag), 1.5f, 1e-5f) << "the skinned corner follows the tip bone";
    EXPECT_NEAR(PoleY(flag), 0.5f, 1e-5f) << "the pole's mesh moves with its node";

    a.CrossFade("WavingFlag/Lower", 0.5f);
    Frames(1, 0.25);
    // Half way: tip 0.5 * 1.5 + 0.5 * -1; the pole, which "Lower" leaves alone, half way to rest.
    EXPECT_NEAR(TipY(flag), 0.5f + 0.25f, 1e-5f);
    EXPECT_NEAR(PoleY(flag), 0.375f, 1e-5f);
    Frames(1, 0.25);
    EXPECT_NEAR(TipY(flag), 0.5f - 1, 1e-5f);
    EXPECT_NEAR(PoleY(flag), 0, 1e-5f);
    EXPECT_FALSE(a.IsPlaying("WavingFlag/Raise"));
}

// "TurningHand" turns its one node 45 degrees about z over a second, its last key written on the
// far side of the sphere (-q for q, the same turn): half way it has turned 22.5 degrees, not the
// long way round.
TEST_F(AnimationChannelsTest, AModelsTurnGoesTheShortWayBetweenKeysOfOppositeSign) {
    SceneObject& hand = engine.CreateObject("Hand");
    hand.SetActive(false);
    auto& renderer = hand.AddComponent<ModelRenderer>();
    renderer.SetModel(Model::Load("TurningHand"));
    Play(hand, {"TurningHand/Turn"});
    Frames(2, 0.25);
    ASSERT_EQ(renderer.Pose().size(), 1u);
    const Quat turn = renderer.Pose()[0].rotation;
    EXPECT_NEAR(glm::degrees(2 * std::acos(std::min(1.0f, std::abs(turn.w)))), 22.5f, 0.5f);
    EXPECT_NEAR(std::abs(turn.z), std::sin(glm::radians(11.25f)), 1e-3f) << "about z";
}

TEST_F(AnimationChannelsTest, AnAnimatorStatePlaysAModelsClipByName) {
    animation.Library().AddControllerText("Flag", R"({"layers": [{"name": "Base", "states": [
        {"name": "Up", "clip": "WavingFlag/Raise"}]}]})");
    SceneObject& flag = Flag("Flag");
    flag.AddComponent<Animator>().SetController(animation.Library().Controller("Flag"));
    flag.SetActive(true);
    Frames(1, 0.25);
    EXPECT_NEAR(TipY(flag), 1, 1e-5f);
}

TEST_F(AnimationChannelsTest, AMissingModelOrClipIsLoggedOnceAndDrivesNothing) {
    const std::vector<std::string> missing = {"WavingFlag/Wave", "Nowhere/Raise", "WavingFlag",
                                              "../WavingFlag/Raise"};
    SceneObject& first = Flag("First");
    SceneObject& second = Flag("Second");
    {
        ExpectErrors once(int(missing.size()));
        Play(first, missing);
        Play(second, missing);
    }
    Frames(2, 0.25);
    for (SceneObject* o : {&first, &second}) {
        EXPECT_FLOAT_EQ(TipY(*o), 0.5f);
        EXPECT_FLOAT_EQ(PoleY(*o), 0);
    }
}

TEST_F(AnimationChannelsTest, MaterialTracksChangeTheRenderersOwnCopyAlone) {
    animation.Library().AddClipText("Blush", R"({"tracks": [
        {"property": "material._Color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 1]]]},
        {"property": "material._Nothing", "keys": [[0, 0], [1, 1]]}]})");
    MeshRenderer& animated = MakeShape("Cube", {0, 0, 0}, Color::White());
    MeshRenderer& other = MakeShape("Cube", {2, 0, 0}, Color::White());
    MaterialRef shared = MaterialsOf(animated)->SharedMaterial();
    MaterialsOf(other)->SetSharedMaterial(shared);
    animated.Object().SetActive(false);
    Play(animated.Object(), {"Blush"});
    Frames(2, 0.25);
    EXPECT_NEAR(MaterialsOf(animated)->ForSubMesh(0)->GetMainColor().g, 0.5f, 1e-5f);
    EXPECT_EQ(MaterialsOf(other)->ForSubMesh(0), shared);
    EXPECT_EQ(shared->GetMainColor(), Color::White());
}

TEST_F(AnimationChannelsTest, AJointNamingNoNodeKeepsItsSlotSoTheOthersKeepTheirMatrices) {
    ModelRef model = Model::Load("WavingFlag");
    ASSERT_TRUE(model);
    const ModelSkin& skin = model->skins.at(0);
    EXPECT_EQ(skin.joints, (std::vector<int>{1, -1, 2}));
    ASSERT_EQ(skin.inverseBind.size(), 3u);
    EXPECT_EQ(skin.inverseBind[2], Mat4(1)) << "the tip's own matrix, not the missing joint's";

    SceneObject& flag = Flag("Flag");
    flag.SetActive(true);
    flag.GetComponent<ModelRenderer>()->MutablePose()[2].position = {0, 1, 0};
    EXPECT_NEAR(TipY(flag), 1.5f, 1e-5f) << "the top corner is tied to its slot's joint";
}

}  // namespace
}  // namespace sl::test
