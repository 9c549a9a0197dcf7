/*
 * Builds small scenes of sprites, lines, particles and models and checks them either by sampling
 * drawn pixels or by reading component state directly. The engine is a fixture member, so each
 * test starts with an empty one, while the window is shared by the suite. Pixel tests aim the
 * camera at a known point and probe at offsets from the screen centre; others step or query
 * components without drawing a frame. ModelTest adds the content folder that named models and
 * materials load from, and its later tests follow materials through scene files, clones and failed
 * loads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/assets.h"
#include "platform/render/line_renderer.h"
#include "platform/render/model_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_types.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"
#include "platform/storage/scratch_folder.h"
#include "render_fixture.h"

namespace sl::test {
namespace {

// The screen centre, (80, 60), is where the point a camera looks at lands, so the probes below are
// written as pixel offsets from it.
constexpr int kCx = RenderTest::kWidth / 2;
constexpr int kCy = RenderTest::kHeight / 2;

using RenderersTest = RenderTest;

TEST_F(RenderersTest, SpriteShowsItsPictureTintedAndFlipped) {
    // Seen from -z at 5 units, one world unit is about 20 pixels here.
    MakeCamera({0, 0, -5}, {0, 0, 0});
    // Red on the left and blue on the right, so a flip shows as the colours changing sides.
    Image picture(2, 1);
    picture.SetPixel(0, 0, {1, 0, 0, 1});
    picture.SetPixel(1, 0, {0, 0, 1, 1});
    auto texture = std::make_shared<Texture2D>(picture, false);
    texture->SetFilter(FilterMode::Point);
    SceneObject& o = engine.CreateObject("Sprite");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSprite(texture);
    sprite.SetPixelsPerUnit(1);  // 2 x 1 world units
    sprite.SetColor({1, 1, 1, 1});

    Image frame = DrawFrame();
    // Ten pixels is about half a unit, the middle of a half that is one unit wide. No light is
    // made and ambient is black, so the colour has to come through unlit.
    EXPECT_GT(At(frame, kCx - 10, kCy).r, 0.9f) << "left half red";
    EXPECT_GT(At(frame, kCx + 10, kCy).b, 0.9f) << "right half blue";
    // Fifteen pixels up is about 0.75 units, past the sprite's top edge at 0.5.
    EXPECT_LT(Brightness(At(frame, kCx, kCy + 15)), 0.01f) << "one unit tall";

    sprite.SetFlipX(true);
    // Only red is halved: the blue half, now on the left, stays at full strength, while the red
    // half on the right drops to 0.5.
    sprite.SetColor({0.5f, 1, 1, 1});
    frame = DrawFrame();
    EXPECT_GT(At(frame, kCx - 10, kCy).b, 0.9f) << "flipped";
    EXPECT_NEAR(At(frame, kCx + 10, kCy).r, 0.5f, 0.02f) << "tinted";
}

TEST_F(RenderersTest, LineFacesTheCameraWithWidthAndColoursFromStartToEnd) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    SceneObject& o = engine.CreateObject("Line");
    auto& line = o.AddComponent<LineRenderer>();
    line.positions = {{-2, 0, 0}, {2, 0, 0}};
    line.startWidth = line.endWidth = 0.5f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 1};

    Image frame = DrawFrame();
    // The ends lie about 40 pixels from the centre. A probe at 35 is roughly nine tenths of the
    // way from the far end, so its own end's colour is near 0.9 and the other's near 0.1.
    Color left = At(frame, kCx - 35, kCy);
    Color right = At(frame, kCx + 35, kCy);
    EXPECT_GT(left.r, 0.8f);
    EXPECT_LT(left.b, 0.2f);
    EXPECT_GT(right.b, 0.8f);
    // Half the width is 0.25 units, about 5 pixels: 3 is inside the line and 10 is outside. The
    // middle mixes half red and half blue, a brightness of about 0.33.
    EXPECT_GT(Brightness(At(frame, kCx, kCy + 3)), 0.2f) << "half a unit wide";
    EXPECT_LT(Brightness(At(frame, kCx, kCy + 10)), 0.01f);

    // Seen along its own length's normal from above, it still shows its face.
    Camera::Main()->GetTransform().SetPosition({0, 5, -0.01f});
    // The small z offset in the position keeps the view from being exactly vertical, where the up
    // direction would leave the camera's roll undecided.
    Camera::Main()->GetTransform().LookAt({0, 0, 0});
    EXPECT_GT(Brightness(At(DrawFrame(), kCx, kCy)), 0.2f);
}

TEST_F(RenderersTest, ParticlesFollowTheEmissionRateMultiplierAndLiveOutAfterStop) {
    SceneObject& o = engine.CreateObject("Rain");
    auto& rain = o.AddComponent<ParticleSystem>();
    rain.rateOverTime = 50;
    rain.startLifetime = 2;
    rain.maxParticles = 80;
    // 50 a second for one second gives 50, and with a lifetime of 2 none has died yet. Simulate
    // steps the system by hand, so no frame is drawn here.
    rain.Simulate(1);
    EXPECT_EQ(rain.ParticleCount(), 50);

    rain.Clear();
    float authored = rain.EmissionRateMultiplier();
    rain.SetEmissionRateMultiplier(0);
    rain.Simulate(1);
    EXPECT_EQ(rain.ParticleCount(), 0) << "multiplier 0 emits nothing";
    rain.SetEmissionRateMultiplier(authored * 0.5f);
    rain.Simulate(1);
    EXPECT_EQ(rain.ParticleCount(), 25);
    // 50 a second times 4 would add 200 to the 25 already alive, so the cap of 80 decides the
    // count.
    rain.SetEmissionRateMultiplier(4);
    rain.Simulate(1);
    EXPECT_EQ(rain.ParticleCount(), 80) << "capped at maxParticles";

    rain.Stop();
    rain.Simulate(1.5f);
    EXPECT_GT(rain.ParticleCount(), 0) << "the live ones play out";
    EXPECT_TRUE(rain.IsAlive());
    // This makes 2.5 seconds since Stop, longer than the 2-second lifetime, so no particle can be
    // left and the system counts as stopped.
    rain.Simulate(1);
    EXPECT_TRUE(rain.IsStopped());

    // Particles written back with a push move on from where they were put.
    rain.Emit(1);
    std::vector<Particle> buffer(size_t(rain.maxParticles));
    // GetParticles returns how many entries it filled; the rest of the buffer holds no live
    // particle. Emit works on the stopped system, and with no emission running its particle is the
    // only one.
    int n = rain.GetParticles(buffer);
    ASSERT_EQ(n, 1);
    buffer[0].position = Vec3(0);
    buffer[0].velocity = Vec3(3, 0, 0);
    // Pass just the first n entries: the whole buffer would hand over 80 particles instead of one.
    rain.SetParticles(std::span(buffer.data(), std::size_t(n)));
    // From x = 0 at 3 units a second, half a second reaches 1.5.
    rain.Simulate(0.5f);
    rain.GetParticles(buffer);
    EXPECT_NEAR(buffer[0].position.x, 1.5f, 1e-4f);
}

TEST_F(RenderersTest, ParticlesAreDrawnFacingTheCamera) {
    MakeCamera({0, 0, -10}, {0, 0, 0});
    SceneObject& o = engine.CreateObject("Puff");
    auto& puff = o.AddComponent<ParticleSystem>();
    // With no emission, no speed and a point shape, the one emitted particle stays at the origin,
    // where the camera looks, even though DrawFrame advances time before reading.
    puff.rateOverTime = 0;
    puff.startSpeed = 0;
    puff.startSize = 3;
    puff.shape = ParticleShape::Point;
    puff.startColor = {0, 1, 0, 1};
    puff.Emit(1);
    EXPECT_GT(At(DrawFrame(), kCx, kCy).g, 0.8f);
}

// Both Model::Load and Material::Load look up names in this content folder, so it is set before
// each test body runs.
class ModelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RenderAssets::SetContentFolder(std::filesystem::path(SL_RENDER_TEST_CONTENT));
    }
};

TEST_F(ModelTest, GltfNodesMeshesMaterialsAndClipsComeInTheEnginesFrame) {
    ModelRef model = Model::Load("SlidingQuad");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->nodes.size(), 3u);
    EXPECT_EQ(model->nodes[1].name, "Quad");
    EXPECT_EQ(model->nodes[1].parent, 0);
    // Roots are indices into nodes: 1 is missing because its parent is node 0.
    EXPECT_EQ(model->roots, (std::vector<int>{0, 2}));
    const ModelNode& marker = model->nodes[2];
    EXPECT_FLOAT_EQ(marker.rest.position.z, -3) << "z is mirrored";
    // Mirroring z turns the file's -z into the engine's +z. A turn that takes +z to +x in the file
    // therefore takes +z to -x here, hence the -1.
    Vec3 forward = marker.rest.rotation * axis::kForward;
    EXPECT_NEAR(forward.x, -1, 1e-5f) << "a quarter turn keeps its sense in the mirrored frame";
    ASSERT_EQ(model->materials.size(), 1u);
    EXPECT_EQ(model->materials[0]->GetMainColor(), Color(1, 0, 0, 1));

    const ModelAnimation* slide = model->FindAnimation("Slide");
    ASSERT_TRUE(slide);
    EXPECT_FLOAT_EQ(slide->length, 1);
    ASSERT_EQ(slide->channels.size(), 1u);
    const AnimationChannel& lift = slide->channels[0];
    EXPECT_EQ(lift.node, 1);
    EXPECT_EQ(lift.path, AnimationPath::Translation);
    // Times and values run in parallel, one value per key, so the last value belongs to the last
    // time.
    ASSERT_EQ(lift.values.size(), lift.times.size());
    EXPECT_NEAR(lift.values.back().y, 2, 1e-5f) << "the quad rises to 2 by its last key";
}

TEST_F(ModelTest, ModelRendererDrawsTheModelInItsPose) {
    MakeCamera({0, 0, -5}, {0, 0, 0});
    // The fixture sets ambient to black and this test makes no light, so the red model would draw
    // black. White ambient from every side shows its full colour; SetUp puts black back for the
    // next test.
    RenderSettings::SetAmbientSkyColor(Color::White());
    RenderSettings::SetAmbientEquatorColor(Color::White());
    RenderSettings::SetAmbientGroundColor(Color::White());
    SceneObject& o = engine.CreateObject("Model");
    auto& renderer = o.AddComponent<ModelRenderer>();
    renderer.SetModel(Model::Load("SlidingQuad"));
    Camera& camera = *Camera::Main();
    // Projecting the world points gives the pixels to probe, so the checks don't depend on a
    // hand-worked scale.
    Vec3 rest = camera.WorldToScreenPoint({1, 0, 0});
    Vec3 raised = camera.WorldToScreenPoint({1, 1, 0});

    Image frame = DrawFrame();
    EXPECT_GT(At(frame, int(rest.x), int(rest.y)).r, 0.9f) << "the quad node sits one unit right";
    EXPECT_LT(At(frame, int(rest.x), int(rest.y)).g, 0.1f);
    EXPECT_LT(Brightness(At(frame, kCx, kCy)), 0.01f);

    // The pose is indexed like the model's nodes, so 1 is the Quad node. Its new height shows in
    // the next frame with no other call.
    renderer.MutablePose()[1].position.y = 1;
    frame = DrawFrame();
    EXPECT_GT(At(frame, int(raised.x), int(raised.y)).r, 0.9f) << "moved by its pose";
    EXPECT_LT(Brightness(At(frame, int(rest.x), int(rest.y) - 15)), 0.01f);
}

TEST_F(ModelTest, SkinnedMeshesBendWithTheirJoints) {
    SceneObject& o = engine.CreateObject("Flag");
    o.GetTransform().SetPosition({10, 0, 0});
    auto& renderer = o.AddComponent<ModelRenderer>();
    renderer.SetModel(Model::Load("SkinnedFlag"));
    ASSERT_TRUE(renderer.GetModel());
    ASSERT_EQ(renderer.GetModel()->skins.size(), 1u);
    EXPECT_NEAR(renderer.Bounds().Max().y, 0.5f, 1e-5f) << "rest pose";

    // Raising the tip joint lifts only the top corners its weights tie to it.
    renderer.MutablePose()[2].position = {0, 2, 0};
    sl::Bounds bent = renderer.Bounds();
    // The tip joint went up by 2, so the corners tied to it go from 0.5 to 2.5 while the bottom
    // stays at -0.5. Bounds follow the current pose, not the rest pose.
    EXPECT_NEAR(bent.Max().y, 2.5f, 1e-5f);
    EXPECT_NEAR(bent.Min().y, -0.5f, 1e-5f);
    EXPECT_NEAR(bent.Center().x, 10, 1e-5f) << "placed at the object";
    // Column 3 of the matrix is the node's translation.
    EXPECT_NEAR(renderer.NodeToWorld(2)[3].y, 2, 1e-5f);
}

// Level data names the model and its materials in any key order, and a clone keeps them; with no
// materials named the model's own serve.
TEST_F(ModelTest, MaterialsNamedBesideTheModelStayInAnyOrderAndInClones) {
    test::ScratchFolder folder;
    ASSERT_TRUE(CreateFolders(folder.Path() / "Scenes"));
    ASSERT_TRUE(WriteFileAtomic(folder.Path() / "Scenes" / "Models.json", R"({"version": 1, "objects": [
      {"name": "ModelFirst", "components": [
        {"type": "ModelRenderer", "model": "SlidingQuad", "materials": ["Bricks"]}]},
      {"name": "MaterialsFirst", "components": [
        {"type": "ModelRenderer", "materials": ["Bricks"], "model": "SlidingQuad"}]},
      {"name": "OwnMaterials", "components": [{"type": "ModelRenderer", "model": "SlidingQuad"}]}]})"));
    // The type names in the JSON must be registered before the scene loads, or "ModelRenderer"
    // would mean nothing to the reader.
    RegisterRenderTypes(TypeRegistry::Get());
    // Scenes come from the scratch folder, while the model and materials they name still come from
    // the content folder set in SetUp.
    SceneFiles files(folder.Path());
    files.Install(engine);
    engine.Scenes().LoadScene("Models");
    engine.RunFrame(0.02);

    auto materialOf = [&](const SceneObject& object) {
        // SharedMaterial only reads the list; Material() would give the renderer a copy of its
        // own. An empty slot reads as "none", so a failure shows a name instead of dereferencing
        // null.
        MaterialRef material = object.GetComponent<ModelRenderer>()->Materials().SharedMaterial();
        return material ? material->name : std::string("none");
    };
    // In MaterialsFirst the model arrives after its materials, and setting it must not put the
    // model's own Red over Bricks.
    for (const char* path : {"ModelFirst", "MaterialsFirst"}) {
        SceneObject* object = engine.Find(path);
        ASSERT_TRUE(object) << path;
        EXPECT_EQ(materialOf(*object), "Bricks") << path;
        EXPECT_EQ(materialOf(engine.Instantiate(*object)), "Bricks") << path << ", cloned";
    }
    SceneObject* own = engine.Find("OwnMaterials");
    ASSERT_TRUE(own);
    EXPECT_EQ(materialOf(*own), "Red");
    EXPECT_EQ(materialOf(engine.Instantiate(*own)), "Red");
}

// A clone of a renderer with a copy of its own starts from that copy's values, and its changes
// (a material track, a script) leave the original's copy alone, and the other way round.
TEST_F(ModelTest, ACloneChangesAMaterialCopyOfItsOwn) {
    SceneObject& original = engine.CreateObject("Original");
    original.AddComponent<MeshRenderer>();
    original.AddComponent<MeshMaterials>().list.SetSharedMaterial(Material::Load("Bricks"));
    MaterialList& list = original.GetComponent<MeshMaterials>()->list;
    // Material() gives this renderer its own copy, so the red does not reach the Bricks that other
    // loads share.
    list.Material()->SetColor("_Color", Color(1, 0, 0, 1));
    // Cloned after the change, so it must start red and not with the colour in the Bricks file.
    SceneObject& clone = engine.Instantiate(original);
    MaterialList& cloned = clone.GetComponent<MeshMaterials>()->list;
    EXPECT_EQ(cloned.SharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));

    // Both are written before either is read. If the two lists shared one material, the green set
    // second would replace the blue, and the clone's check would fail.
    cloned.Material()->SetColor("_Color", Color(0, 0, 1, 1));
    list.Material()->SetColor("_Color", Color(0, 1, 0, 1));
    EXPECT_EQ(cloned.Material()->GetColor("_Color"), Color(0, 0, 1, 1));
    EXPECT_EQ(list.Material()->GetColor("_Color"), Color(0, 1, 0, 1));
}

TEST_F(ModelTest, MissingOrDamagedModelsAreLoggedByNameAndGiveNothing) {
    std::vector<std::string> warnings;
    log::SetObserver([&](log::Level level, std::string_view text) {
        // The text is a view, so it is copied into a string to outlast the call.
        if (level == log::Level::Warn) warnings.emplace_back(text);
    });
    EXPECT_EQ(Model::Load("Nowhere"), nullptr);
    EXPECT_EQ(Model::Load("Broken"), nullptr);
    EXPECT_EQ(Model::Load("Broken"), nullptr) << "read once, reported once";
    // The observer holds a reference to the local warnings, so it is removed before that vector
    // goes out of scope.
    log::SetObserver({});
    // Three loads but two warnings, since the second try at Broken logs nothing. The assert also
    // guards the indexing below.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"Nowhere\" is missing"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"Broken\" cannot be read"), std::string::npos) << warnings[1];
}

}  // namespace
}  // namespace sl::test
