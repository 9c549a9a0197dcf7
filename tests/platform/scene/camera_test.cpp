/*
 * Checks how cameras map between viewport, screen and world space, what they see, and how
 * renderers report bounds and visibility. Most tests build cameras and cubes through the shared
 * fixture, which owns one engine, one scene and the visibility system. Mapping tests question a
 * camera directly; visibility tests change the scene, run a frame and compare the notices that
 * frame produced. Visibility is worked out during a frame, so a change shows in IsVisible and in
 * the log only after the next one. The remaining tests cover built-in meshes, settings read as
 * level data, and a renderer's link to the object it watches.
 */
#include "platform/scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/scene/builtin_meshes.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_types.h"
#include "platform/scene/screen.h"
#include "platform/scene/visibility.h"

namespace sl {
namespace {

using Lines = std::vector<std::string>;

// Compares component by component with an absolute tolerance, so callers working at large
// distances must widen it themselves. Failures don't stop the test; the label tells which table
// row failed.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

/// Writes the visibility notices it hears as "<label>.<notice>".
class VisibilityLog final : public Component {
public:
    std::string label;
    // Borrowed, and dereferenced unchecked by the handlers, so it must be set before the first
    // frame runs.
    Lines* log = nullptr;

    void OnBecameVisible() override { log->push_back(label + ".visible"); }
    void OnBecameInvisible() override { log->push_back(label + ".invisible"); }
    // Records which camera is drawing, so a test can tell one notice per camera from one per
    // frame.
    void OnWillRenderObject() override {
        Camera* current = Camera::Current();
        log->push_back(label + ".render@" + (current ? current->Object().Name() : "none"));
    }
};

class CameraTest : public testing::Test {
protected:
    // Parents before setting the pose, so position and angles are local to the parent when there
    // is one, and world values otherwise.
    Camera& MakeCamera(const std::string& name, Vec3 position = Vec3(0), Vec3 euler = Vec3(0),
                       SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name);
        if (parent) o.SetParent(parent, false);
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetLocalEulerAngles(euler);
        return o.AddComponent<Camera>();
    }

    // Takes a world position. The built-in cube is one unit wide, so it reaches half a unit from
    // there along each axis.
    MeshRenderer& MakeCube(const std::string& name, Vec3 position, int layer = 0) {
        SceneObject& o = engine.CreateObject(name);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        auto& renderer = o.AddComponent<MeshRenderer>();
        renderer.SetSharedMesh(BuiltinMesh("Cube"));
        return renderer;
    }

    /// One frame; returns the notices heard in it.
    Lines Frame() {
        engine.RunFrame(Clock::kFixedDeltaTime);
        // Empties the log while returning it, so the next frame's result holds none of this
        // frame's notices.
        return std::exchange(heard, {});
    }

    // Must stay ahead of the scene and the visibility system: members are initialised in
    // declaration order, and both initialisers call into the engine.
    Engine engine;
    Scene& scene = engine.Scenes().CreateScene("Test");
    VisibilitySystem& visibility = engine.AddSystem<VisibilitySystem>();
    Lines heard;
};

// Round trips hold for every kind of camera, and the mapping follows the camera's own axes:
// viewport centre straight ahead, x along right, y along up, even under a mirroring parent.
TEST_F(CameraTest, ViewportAndScreenRoundTripsFollowTheCameraAxes) {
    struct Case {
        std::string name;
        // Deferred creation: a camera comes into being only when the loop reaches its row.
        std::function<Camera&()> make;
    };
    const std::vector<Case> cases = {
        {"perspective", [&]() -> Camera& { return MakeCamera("Perspective"); }},
        {"orthographic",
         [&]() -> Camera& {
             Camera& c = MakeCamera("Ortho", {1, 2, 3});
             c.SetOrthographic(true);
             c.SetOrthographicSize(4);
             return c;
         }},
        {"rotated",
         [&]() -> Camera& {
             return MakeCamera("Rotated", {3, 2, 1}, {20, 90, 10});
         }},
        {"mirrored parent",
         [&]() -> Camera& {
             SceneObject& parent = engine.CreateObject("Mirror");
             // A negative scale on one axis flips handedness, which a plain rotation can't do, so
             // a mapping that assumed a right-angled, unflipped frame would show up here.
             parent.GetTransform().SetLocalScale({-1, 1, 1});
             parent.GetTransform().SetLocalEulerAngles({0, 30, 0});
             return MakeCamera("Mirrored", {2, 0, -10}, {0, 15, 0}, &parent);
         }},
        {"half-screen rect",
         [&]() -> Camera& {
             Camera& c = MakeCamera("Half", {0, 5, 0}, {45, 0, 0});
             c.SetRect({0.5f, 0, 0.5f, 1});
             c.SetFieldOfView(45);
             return c;
         }},
    };
    // x and y are fractions of the viewport, z the distance ahead of the camera. The depths run
    // from the near plane at 0.3 to 900, short of the far plane at 1000.
    const Vec3 viewportPoints[] = {{0.5f, 0.5f, 10}, {0, 0, 0.3f}, {1, 1, 900}, {0.25f, 0.8f, 42}};

    for (const Case& c : cases) {
        Camera& camera = c.make();
        const Transform& t = camera.GetTransform();
        for (Vec3 v : viewportPoints) {
            std::string what = c.name + " at " + std::to_string(v.x) + "," + std::to_string(v.y);
            Vec3 world = camera.ViewportToWorldPoint(v);
            // World error grows with depth: the allowance is 0.0001 up to one unit away and 0.09
            // at depth 900. Viewport fractions keep the fixed tolerance.
            float tolerance = 1e-4f * std::max(1.0f, v.z);
            ExpectNear(camera.WorldToViewportPoint(world), v, 1e-4f, what);
            ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world, tolerance, what);
        }
        Vec3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, 10});
        ExpectNear(centre, t.Position() + t.Forward() * 10.0f, 1e-3f, c.name + " centre");
        // Only the sign along the camera's axis is tested here, which catches a swapped or flipped
        // axis whatever the field of view or aspect.
        Vec3 towardsRight = camera.ViewportToWorldPoint({0.75f, 0.5f, 10}) - centre;
        Vec3 towardsTop = camera.ViewportToWorldPoint({0.5f, 0.75f, 10}) - centre;
        EXPECT_GT(glm::dot(towardsRight, t.Right()), 0) << c.name;
        EXPECT_GT(glm::dot(towardsTop, t.Up()), 0) << c.name;
        Ray ray = camera.ViewportPointToRay({0.5f, 0.5f});
        ExpectNear(ray.Direction(), t.Forward(), 1e-5f, c.name + " ray");
    }
}

TEST_F(CameraTest, KnownMappingsOnTheDefaultScreen) {
    // Fatal, because the pixel counts and the 16:9 aspect in the expectations below hold for this
    // screen size alone.
    ASSERT_EQ(Screen::Width(), 1280);
    ASSERT_EQ(Screen::Height(), 720);
    Camera& perspective = MakeCamera("Perspective");
    EXPECT_FLOAT_EQ(perspective.Aspect(), 16.0f / 9.0f);
    // Half the default vertical field of view of 60 degrees, tangent about 0.577. One unit up at
    // depth 20 lands at 0.5 + 0.025 / 0.577, about 0.543; one unit right is divided by the aspect
    // as well and lands at about 0.524.
    const float tanHalf = std::tan(30 * kDeg2Rad);
    ExpectNear(perspective.WorldToViewportPoint({0, 1, 20}), {0.5f, 0.5f + 0.5f * (1.0f / 20) / tanHalf, 20},
               1e-5f, "up");
    ExpectNear(perspective.WorldToViewportPoint({1, 0, 20}),
               {0.5f + 0.5f * (1.0f / 20) / (tanHalf * 16 / 9), 0.5f, 20}, 1e-5f, "right");
    // The middle pixel of the 1280 by 720 screen, so the ray starts straight ahead of the camera.
    Ray ray = perspective.ScreenPointToRay({640, 360});
    ExpectNear(ray.Origin(), {0, 0, 0.3f}, 1e-5f, "ray starts on the near plane");

    Camera& ortho = MakeCamera("Ortho");
    ortho.SetOrthographic(true);
    // The default orthographic size of 5 is half the view's height, so y = 5 is the top edge. The
    // full width is 10 * 16 / 9, about 17.8, which puts x = 2.5 at about 0.641. Depth passes
    // through without affecting x or y.
    ExpectNear(ortho.WorldToViewportPoint({2.5f, 5, 7}), {0.5f + 2.5f / (2 * 5 * 16.0f / 9), 1, 7}, 1e-5f,
               "ortho");

    Camera& half = MakeCamera("Half");
    // The right half of the screen is 640 pixels wide and starts at pixel 640, so its centre is at
    // 640 + 320 = 960.
    half.SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(half.PixelWidth(), 640);
    EXPECT_FLOAT_EQ(half.Aspect(), 640.0f / 720.0f);
    ExpectNear(half.WorldToScreenPoint({0, 0, 5}), {960, 360, 5}, 1e-3f, "screen centre of the right half");
    // An aspect set by hand overrides the one derived from the pixel rectangle until it is reset.
    half.SetAspect(2);
    EXPECT_FLOAT_EQ(half.Aspect(), 2);
    half.ResetAspect();
    EXPECT_FLOAT_EQ(half.Aspect(), 640.0f / 720.0f);
}

TEST_F(CameraTest, FrustumCornersOfAViewportRectangle) {
    Camera& perspective = MakeCamera("Perspective", {5, 5, 5}, {0, 90, 0});  // local: pose is irrelevant
    // Half the view's height at depth 10, about 5.77; half its width is 16 / 9 of that, about
    // 10.26.
    const float h = 10 * std::tan(30 * kDeg2Rad);
    const float w = h * 16 / 9;
    Camera& ortho = MakeCamera("Ortho");
    ortho.SetOrthographic(true);
    // With the default size of 5, an aspect of 2 makes the view 10 units to each side and 5 up and
    // down, at any depth.
    ortho.SetAspect(2);
    ortho.SetFarClipPlane(40);

    struct Case {
        std::string name;
        Camera* camera;
        // Given as x, y, width and height in viewport fractions. The upper-right quarter therefore
        // starts at the view's centre, and its bottom-left corner lies on the camera's axis at x =
        // y = 0.
        ScreenRect viewport;
        float z;
        std::array<Vec3, 4> expected;  // bottom-left, top-left, top-right, bottom-right
    };
    const Case cases[] = {
        {"full view", &perspective, {0, 0, 1, 1}, 10, {{{-w, -h, 10}, {-w, h, 10}, {w, h, 10}, {w, -h, 10}}}},
        {"upper-right quarter",
         &perspective,
         {0.5f, 0.5f, 0.5f, 0.5f},
         10,
         {{{0, 0, 10}, {0, h, 10}, {w, h, 10}, {w, 0, 10}}}},
        {"orthographic far plane",
         &ortho,
         {0, 0, 1, 1},
         40,
         {{{-10, -5, 40}, {-10, 5, 40}, {10, 5, 40}, {10, -5, 40}}}},
    };
    for (const Case& c : cases) {
        auto corners = c.camera->CalculateFrustumCorners(c.viewport, c.z);
        for (int i = 0; i < 4; ++i) ExpectNear(corners[i], c.expected[i], 1e-4f, c.name);
    }
}

// With the plane in camera space, points on its back side are clipped and the rest of the
// view stays; reflection cameras depend on both halves.
TEST_F(CameraTest, ObliqueMatrixClipsBehindThePlane) {
    Camera& camera = MakeCamera("Reflection");
    struct Case {
        std::string name;
        // The normal in xyz and the offset in w: a point is kept when dot(normal, point) + w is
        // not negative. For the tilted plane, (0, -1, 3) gives 0.707 * 2 - 2, about -0.59, and is
        // clipped; (0, 1, 3) gives 0.707 * 4 - 2, about 0.83, and stays.
        Vec4 plane;
        Vec3 point;  // camera space
        bool kept;
    };
    const Vec4 ahead5{0, 0, 1, -5};                              // z >= 5
    const Vec4 floor{0, 1, 0, 1};                                // y >= -1
    const Vec4 tilted{0, std::sqrt(0.5f), std::sqrt(0.5f), -2};  // leaning towards the camera
    const Case cases[] = {
        {"before the plane", ahead5, {0, 0, 4}, false},
        {"beyond the plane", ahead5, {0, 0, 6}, true},
        {"far inside", ahead5, {3, -2, 500}, true},
        {"under the floor", floor, {0, -2, 10}, false},
        {"over the floor", floor, {0, -0.5f, 10}, true},
        {"behind the tilted plane", tilted, {0, -1, 3}, false},
        {"in front of the tilted plane", tilted, {0, 1, 3}, true},
    };
    for (const Case& c : cases) {
        Mat4 projection = camera.CalculateObliqueMatrix(c.plane);
        Vec4 clip = projection * Vec4(c.point, 1);
        // The clip volume runs from -w to w on x, y and also z. The oblique matrix moves the near
        // limit of z onto the plane, so it is the z test that rejects points on the plane's back
        // side.
        bool inside = clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w &&
                      std::abs(clip.z) <= clip.w;
        EXPECT_EQ(inside, c.kept) << c.name;
    }

    // A set projection drives the mappings until reset.
    camera.SetProjectionMatrix(camera.CalculateObliqueMatrix(ahead5));
    // The same 0.543 as under the normal projection: the oblique matrix changes depth, not where a
    // point lands across the view.
    EXPECT_NEAR(camera.WorldToViewportPoint({0, 1, 20}).y,
                0.5f + 0.5f * (1.0f / 20) / std::tan(30 * kDeg2Rad), 1e-5f);
    camera.ResetProjectionMatrix();
    // After the reset, the viewport centre at depth 0.3 is again a point on the ordinary near
    // plane, which the set matrix had moved to depth 5.
    ExpectNear(camera.ViewportToWorldPoint({0.5f, 0.5f, 0.3f}), {0, 0, 0.3f}, 1e-5f, "reset");
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMain) {
    Camera& untagged = MakeCamera("Untagged");
    // An enabled camera without the tag is not a fallback.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("First");
    first.Object().SetTag("MainCamera");
    Camera& second = MakeCamera("Second");
    second.Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &first);

    // Disabling the component and deactivating its object, as done to the second camera below,
    // both take a camera out of the running.
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "the main camera is none while off";
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{&untagged});

    // Once enabled again, the first camera takes precedence over no one here, as the second is
    // still inactive; the list holds just the two that are on.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&untagged, &first}));
}

// Each case is one cube seen by a camera at the origin looking along +z, far plane 1000, with
// layer 8 culled beyond 30.
TEST_F(CameraTest, CullingMaskLayerDistancesAndFrustum) {
    struct Case {
        std::string name;
        Vec3 position;
        int layer;
        bool spherical;
        bool visible;
    };
    // At (20, 0, 25) the depth of 25 is within the limit of 30, but the straight distance is
    // sqrt(20² + 25²), about 32, so only spherical culling drops it. At depth 10 the view reaches
    // about 10.26 to each side: the last cube's centre at -10.5 is outside, yet its box spans -11
    // to -10 and so still counts as visible.
    const Case cases[] = {
        {"layer without a distance, far off", {0, 0, 50}, 0, false, true},
        {"beyond its layer's distance", {0, 0, 50}, 8, false, false},
        {"within its layer's distance", {0, 0, 20}, 8, false, true},
        {"off-axis, within by view depth", {20, 0, 25}, 8, false, true},
        {"off-axis, beyond by straight distance", {20, 0, 25}, 8, true, false},
        {"layer outside the culling mask", {0, 0, 10}, 9, false, false},
        {"behind the camera", {0, 0, -10}, 0, false, false},
        {"beyond the far plane", {0, 0, 1100}, 0, false, false},
        {"outside the side planes", {40, 0, 10}, 0, false, false},
        {"straddling the left edge", {-10.5f, 0, 10}, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& camera = MakeCamera("Camera");
        LayerMask mask = LayerMask::Everything();
        // Takes layer 9 alone out of the mask.
        mask.bits &= ~(1u << 9);
        camera.SetCullingMask(mask);
        // Zero-filled, and zero means no limit of the layer's own: the cube on layer 0 stays
        // visible at distance 50.
        std::array<float, Camera::kLayerCount> distances{};
        distances[8] = 30;
        camera.SetLayerCullDistances(distances);
        camera.SetLayerCullSpherical(c.spherical);
        MeshRenderer& cube = MakeCube("Cube", c.position, c.layer);
        // IsVisible reports the outcome of a frame, so one must run before it is asked.
        Frame();
        EXPECT_EQ(cube.IsVisible(), c.visible);
        // The same question put to the camera's view volume directly; culling in the frame must
        // agree with it.
        EXPECT_EQ(ViewVolume(camera).Sees(cube.Bounds(), c.layer), c.visible);
        // Both objects go before the next row, or an earlier camera could see the next cube and
        // spoil its expectation.
        engine.DestroyImmediate(camera.Object());
        engine.DestroyImmediate(cube.Object());
        Frame();
    }
}

TEST_F(CameraTest, RendererBoundsGoThroughTheFullTransform) {
    SceneObject& parent = engine.CreateObject("Mirror");
    parent.GetTransform().SetLocalPosition({3, 0, 0});
    // Mirrors and doubles x. The cube's local x of 1 becomes 3 - 2 * 1 = 1 in the world. Turned 45
    // degrees about y, the unit cube measures sqrt(2) along x and z, and the parent's scale,
    // applied after the turn, doubles x alone to about 2.83.
    parent.GetTransform().SetLocalScale({-2, 1, 1});
    MeshRenderer& cube = MakeCube("Cube", Vec3(0));
    cube.Object().SetParent(&parent, false);
    cube.GetTransform().SetLocalPosition({1, 0, 0});
    cube.GetTransform().SetLocalEulerAngles({0, 45, 0});
    Bounds bounds = cube.Bounds();
    ExpectNear(bounds.Center(), {1, 0, 0}, 1e-5f, "centre");
    ExpectNear(bounds.Size(), {2 * std::sqrt(2.0f), 1, std::sqrt(2.0f)}, 1e-5f, "size");

    // Without a mesh the bounds are empty, not a point at the object's position.
    cube.SetSharedMesh(nullptr);
    EXPECT_TRUE(cube.Bounds().IsEmpty());
}

TEST_F(CameraTest, VisibilityNoticesFollowCamerasRenderersAndObjects) {
    Camera& camera = MakeCamera("Cam");
    camera.Object().SetTag("MainCamera");
    MeshRenderer& renderer = MakeCube("Box", {0, 0, 10});
    SceneObject& box = renderer.Object();
    // Two listeners on the renderer's own object: one enabled, one not, to tell apart which
    // notices need an enabled component.
    auto& on = box.AddComponent<VisibilityLog>();
    on.label = "on";
    on.log = &heard;
    auto& off = box.AddComponent<VisibilityLog>();
    off.label = "off";
    off.log = &heard;
    off.SetEnabled(false);  // still hears changes, but not each draw

    EXPECT_EQ(Frame(), (Lines{"on.visible", "off.visible", "on.render@Cam"}));
    EXPECT_TRUE(renderer.IsVisible());
    // The change notices come once, on entering view; the draw notice repeats each frame the cube
    // is drawn.
    EXPECT_EQ(Frame(), (Lines{"on.render@Cam"}));

    box.GetTransform().SetPosition({0, 0, -10});
    EXPECT_EQ(Frame(), (Lines{"on.invisible", "off.invisible"}));
    EXPECT_EQ(Frame(), Lines{});
    box.GetTransform().SetPosition({0, 0, 10});
    EXPECT_EQ(Frame(), (Lines{"on.visible", "off.visible", "on.render@Cam"}));

    // Stands beyond the box and looks back at it, so both cameras see it. No second visible notice
    // comes, since the box was in view already.
    Camera& second = MakeCamera("Cam2", {0, 0, 20}, {0, 180, 0});
    EXPECT_EQ(Frame(), (Lines{"on.render@Cam", "on.render@Cam2"})) << "once a frame per camera";
    // With both cameras off nothing sees the box, and the change is reported once, not per camera.
    second.Object().SetActive(false);
    camera.Object().SetActive(false);
    EXPECT_EQ(Frame(), (Lines{"on.invisible", "off.invisible"}));
    camera.Object().SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"on.visible", "off.visible", "on.render@Cam"}));

    // Switching the renderer off counts as leaving view, just as moving the box behind the camera
    // did.
    renderer.SetEnabled(false);
    EXPECT_EQ(Frame(), (Lines{"on.invisible", "off.invisible"}));
    renderer.SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"on.visible", "off.visible", "on.render@Cam"}));

    box.SetActive(false);
    EXPECT_EQ(Frame(), Lines{}) << "inactive objects get nothing";
    // The silent spell still ended visibility, so reactivation is announced as a fresh entry into
    // view.
    box.SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"on.visible", "off.visible", "on.render@Cam"}));

    // Only the renderer is destroyed, not its object, so the listeners live on to hear the
    // invisible notice in the following frame.
    engine.Destroy(renderer);
    EXPECT_EQ(Frame(), (Lines{"on.render@Cam"})) << "destruction takes effect at the end of the frame";
    EXPECT_EQ(Frame(), (Lines{"on.invisible", "off.invisible"}));
    EXPECT_EQ(Frame(), Lines{});
    // The current camera is set only while drawing; between frames there is none.
    EXPECT_EQ(Camera::Current(), nullptr);
}

// A renderer destroyed on its own waits for the end of the frame, and at shutdown a template's
// object may go before it: by then it must have let go of the placement it watched.
TEST(RendererLifetime, ARendererDestroyedOnItsOwnLetsGoOfItsObjectBeforeShutdownFreesIt) {
    auto engine = std::make_unique<Engine>();
    auto crate = std::make_unique<SceneObject>("Crate");
    auto& renderer = crate->AddComponent<MeshRenderer>();
    renderer.SetSharedMesh(BuiltinMesh("Cube"));
    // Asking for the bounds also makes the renderer start watching its object's placement, which
    // is the link this test needs in place.
    ExpectNear(renderer.Bounds().Size(), Vec3(1), 1e-6f, "watching its placement");
    // Ownership moves to the templates, but the object stays where it is in memory, so the
    // renderer reference remains usable.
    engine->Templates().Add("Crate", std::move(crate));
    engine->DestroyImmediate(renderer);
    // No frame ran, so the renderer is still waiting when shutdown frees the object. There is no
    // expectation to check: the test passes if the teardown completes.
    engine.reset();
}

TEST(BuiltinMeshes, ShapesSizesAndClockwiseFrontFaces) {
    struct Case {
        std::string_view name;
        Vec3 min;
        Vec3 max;
    };
    const Case cases[] = {
        {"Cube", Vec3(-0.5f), Vec3(0.5f)},
        {"Sphere", Vec3(-0.5f), Vec3(0.5f)},
        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Plane", {-5, 0, -5}, {5, 0, 5}},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    // Fatal on a mismatch, so a newly added built-in mesh must get a row here too.
    ASSERT_EQ(BuiltinMeshNames().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        MeshRef mesh = BuiltinMesh(c.name);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name, c.name);
        // A repeated request must give the same mesh object, not an equal copy. Code that edits a
        // mesh therefore has to copy it first.
        EXPECT_EQ(BuiltinMesh(c.name), mesh) << "shared";
        const auto& v = mesh->Vertices();
        // Normals and texture coordinates run parallel to the vertices and are looked up with the
        // same index.
        ASSERT_EQ(mesh->Normals().size(), v.size());
        ASSERT_EQ(mesh->Uvs().size(), v.size());
        ASSERT_FALSE(mesh->Indices().empty());
        ASSERT_EQ(mesh->Indices().size() % 3, 0u);

        Bounds bounds;
        for (Vec3 p : v) bounds.Encapsulate(p);
        ExpectNear(bounds.Min(), c.min, 1e-5f, "min");
        ExpectNear(bounds.Max(), c.max, 1e-5f, "max");
        for (Vec2 uv : mesh->Uvs()) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1);
        }

        // Clockwise seen from the front: cross(b - a, c - a) points the way the normals do.
        int wrong = 0;
        const auto& idx = mesh->Indices();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            // Fatal, because the lookups below would read past the end of the arrays with an index
            // out of range.
            ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size());
            // For corners (0, 0, 0), (0, 1, 0), (1, 1, 0) the cross product is (0, 0, -1): it
            // points at a viewer on the -z side looking along +z, who sees the corners run
            // clockwise with x to the right.
            Vec3 face = glm::cross(v[idx[i + 1]] - v[idx[i]], v[idx[i + 2]] - v[idx[i]]);
            // The sum serves as well as the average, since only the sign of the dot product
            // matters.
            Vec3 normal = mesh->Normals()[idx[i]] + mesh->Normals()[idx[i + 1]] + mesh->Normals()[idx[i + 2]];
            // Zero counts as wrong too, so a triangle without area fails along with a flipped one.
            if (glm::dot(face, normal) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(BuiltinMesh("Teapot"), nullptr);
}

/// Reads settings as level data would, with two named layers.
class TestReader final : public FieldReader {
public:
    Lines errors;
    void Error(std::string_view message) override { errors.emplace_back(message); }
    // Drops the request, so references to other objects would stay unresolved; the settings read
    // in these tests name none.
    void ResolveLater(std::string, std::function<std::optional<std::string>(SceneObject*)>) override {}
    // An unknown name gives no index, leaving it to the field's reader to deal with.
    std::optional<int> LayerIndex(std::string_view name) override {
        if (name == "Default") return 0;
        if (name == "Platforms") return 8;
        return std::nullopt;
    }
    std::string LayerName(int index) override { return index == 8 ? "Platforms" : "Default"; }
};

TEST_F(CameraTest, LevelDataSettings) {
    TypeRegistry registry;
    RegisterSceneTypes(registry);
    const TypeInfoBase* rendererType = registry.Find("MeshRenderer");
    const TypeInfoBase* cameraType = registry.Find("Camera");
    ASSERT_TRUE(rendererType && cameraType);
    TestReader reader;

    MeshRenderer& renderer = MakeCube("Box", {0, 0, 0});
    ASSERT_TRUE(rendererType->FindField("mesh")->read(&renderer, Value("Sphere"), reader));
    EXPECT_EQ(renderer.SharedMesh(), BuiltinMesh("Sphere"));
    EXPECT_TRUE(rendererType->FindField("shadowCastingMode")->read(&renderer, Value("ShadowsOnly"), reader));
    EXPECT_EQ(renderer.ShadowCasting(), ShadowCastingMode::ShadowsOnly);
    // An unknown name fails the read and leaves exactly one message, which the count at the end of
    // the test relies on.
    EXPECT_FALSE(rendererType->FindField("mesh")->read(&renderer, Value("Teapot"), reader));
    EXPECT_EQ(reader.errors, Lines{"unknown mesh \"Teapot\""});

    Camera& camera = MakeCamera("Cam");
    // The parse result is dereferenced unchecked, so the text must be valid JSON.
    auto read = [&](const char* field, const char* json) {
        return cameraType->FindField(field)->read(&camera, *Value::ParseJson(json), reader);
    };
    EXPECT_TRUE(read("cullingMask", R"(["Platforms"])"));
    // Nine entries, so the last one is layer 8. The layers past the end of a short list get zero,
    // as the check on layer 31 shows.
    EXPECT_TRUE(read("layerCullDistances", "[0, 0, 0, 0, 0, 0, 0, 0, 25]"));
    EXPECT_TRUE(read("rect", "[0, 0, 0.5, 1]"));
    EXPECT_TRUE(read("clearFlags", R"("SolidColor")"));
    EXPECT_TRUE(read("orthographic", "true"));
    EXPECT_EQ(camera.CullingMask(), LayerMask{1u << 8});
    EXPECT_EQ(camera.LayerCullDistances()[8], 25);
    EXPECT_EQ(camera.LayerCullDistances()[31], 0);
    // Half the default screen width of 1280, which shows that the rectangle read from the data is
    // in effect.
    EXPECT_EQ(camera.PixelWidth(), 640);
    EXPECT_EQ(camera.ClearFlags(), CameraClearFlags::SolidColor);
    EXPECT_TRUE(camera.Orthographic());
    // Still only the message about the unknown mesh: none of the camera settings reported an
    // error.
    EXPECT_EQ(reader.errors.size(), 1u);
}

// The world box is kept between questions; every change it depends on must be seen.
TEST_F(CameraTest, RendererBoundsFollowEveryChangeTheyAreKeptThrough) {
    SceneObject& parent = engine.CreateObject("Parent");
    MeshRenderer& cube = MakeCube("Cube", Vec3(0));
    cube.Object().SetParent(&parent, false);
    // A private copy, because one row below edits the vertices, and the built-in mesh is shared
    // with its other users.
    auto mesh = std::make_shared<Mesh>(*BuiltinMesh("Cube"));
    TypeRegistry registry;
    RegisterSceneTypes(registry);
    TestReader reader;
    cube.SetSharedMesh(mesh);
    // Asked before the first change so that a box is already kept; without this, the first row
    // could not reveal a stale one.
    ExpectNear(cube.Bounds().Center(), Vec3(0), 1e-6f, "start");

    // The rows build on one another and must keep their order. The parent's scale of 3, for
    // example, meets the local x of 1 and the earlier move to y = 2, giving a centre of (3, 2, 0).
    // Unparenting keeps the local position, so the centre falls back to (1, 0, 0).
    const struct {
        const char* what;
        std::function<void()> change;
        Vec3 centre, size;
    } cases[] = {
        {"own move",
         [&] {
             cube.GetTransform().SetLocalPosition({1, 0, 0});
         },
         {1, 0, 0},
         {1, 1, 1}},
        {"parent's move",
         [&] {
             parent.GetTransform().SetLocalPosition({0, 2, 0});
         },
         {1, 2, 0},
         {1, 1, 1}},
        {"parent's scale",
         [&] {
             parent.GetTransform().SetLocalScale({3, 1, 1});
         },
         {3, 2, 0},
         {3, 1, 1}},
        {"new parent", [&] { cube.Object().SetParent(nullptr, false); }, {1, 0, 0}, {1, 1, 1}},
        {"edited mesh",
         [&] {
             // Changes the mesh while the renderer keeps pointing to the same object, so comparing
             // mesh pointers would not notice it.
             std::vector<Vec3> stretched = mesh->Vertices();
             for (Vec3& v : stretched) v.y *= 4;
             mesh->SetVertices(std::move(stretched));
         },
         {1, 0, 0},
         {1, 4, 1}},
        {"other mesh", [&] { cube.SetSharedMesh(BuiltinMesh("Cube")); }, {1, 0, 0}, {1, 1, 1}},
        {"mesh set as level data",
         [&] {
             // Goes through the field's reader rather than the setter, which must drop the kept
             // box just the same.
             ASSERT_TRUE(
                 registry.Find("MeshRenderer")->FindField("mesh")->read(&cube, Value("Capsule"), reader));
         },
         {1, 0, 0},
         {1, 2, 1}},
    };
    for (const auto& c : cases) {
        c.change();
        const Bounds bounds = cube.Bounds();
        ExpectNear(bounds.Center(), c.centre, 1e-5f, c.what);
        ExpectNear(bounds.Size(), c.size, 1e-5f, c.what);
        // The second question may be answered from the kept box and must match the freshly
        // computed one.
        ExpectNear(cube.Bounds().Size(), c.size, 1e-5f, std::string(c.what) + ", asked again");
    }

    // A renderer gone before its object hears nothing more of it.
    SceneObject& owner = cube.Object();
    // Parented again so that the two moves below reach the object both through its parent and
    // directly, after its renderer was destroyed. Nothing is compared: the moves just have to go
    // through.
    owner.SetParent(&parent, false);
    engine.DestroyImmediate(cube);
    parent.GetTransform().SetLocalPosition({5, 0, 0});
    owner.GetTransform().SetLocalPosition({5, 0, 0});
}

}  // namespace
}  // namespace sl
