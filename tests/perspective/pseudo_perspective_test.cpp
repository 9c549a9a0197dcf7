// The projection component: its kinds and proxies, the registries, the walker operations and the
// per-frame update.

#include "perspective/pseudo_perspective.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level_manager.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/storage/log.h"
#include "player/input_manager.h"
#include "player/quillo_controller.h"
#include "projection_fixture.h"

namespace sl {
namespace {

// Each test builds a small scene on the shared rig, drives the component through its static
// registrations, its walker calls or whole frames, and reads the resulting proxy boxes back.
class PseudoPerspectiveTest : public test::ProjectionFixture {
protected:
    // The observer set by CaptureWarnings holds `this`. Clearing it here, before the members are
    // destroyed, keeps a later log line from writing into a vector that is gone.
    ~PseudoPerspectiveTest() override { log::SetObserver({}); }

    int Layer(std::string_view name) { return GetEngine().Layers().Index(name); }
    // `position` moves the object itself and the box is centred on it. Several tests below instead
    // leave the object at the origin and offset the box, so the two give different local centres
    // for the same place in the world.
    PseudoPerspective& Platform(std::string name, Vec3 position, std::string_view layer = "Platforms") {
        return *MakeBox(std::move(name), layer, position, Vec3(0), Vec3(2)).GetComponent<PseudoPerspective>();
    }
    /// A creature with its own box and controller, standing at `position`.
    QuilloController& Creature(Vec3 position, std::string_view layer = "Default") {
        SceneObject& w = GetEngine().CreateObject("Creature");
        w.SetLayer(Layer(layer));
        w.GetTransform().SetPosition(position);
        w.AddComponent<BoxCollider>();
        return w.AddComponent<QuilloController>();
    }
    // Records warnings from this call on, so tests call it after StartRig to leave out what the
    // setup logs. Other levels are dropped because the tests count entries exactly.
    void CaptureWarnings() {
        log::SetObserver([this](log::Level level, std::string_view text) {
            // The text arrives as a view and is copied into a string, so it can be read after the
            // log call has returned.
            if (level == log::Level::Warn) warnings.emplace_back(text);
        });
    }
    std::vector<std::string> warnings;
};

// Three objects, three outcomes: a platform layer gives a solid child proxy, an enemy layer a
// trigger proxy on a portal layer, and the ladder tag no child at all.
TEST_F(PseudoPerspectiveTest, KindsDecideTheProxies) {
    StartRig();
    MakePlayer(Vec3(0, 0, 10));

    PseudoPerspective& platform = Platform("Ledge", Vec3(0, 0, 20));
    // An assertion rather than an expectation, because the next line reads child 0 and must not
    // run without one.
    ASSERT_EQ(platform.Object().ChildCount(), 1u);
    SceneObject& proxy = platform.Object().Child(0);
    EXPECT_EQ(proxy.Name(), "Player");
    EXPECT_EQ(proxy.Tag(), "PlayerColliderProxy");
    EXPECT_EQ(proxy.Layer(), Layer("PlatformsProxy"));
    EXPECT_EQ(platform.Collider(), proxy.GetComponent<BoxCollider>());
    EXPECT_FALSE(platform.Collider()->IsTrigger());
    EXPECT_TRUE(platform.IsPlatformKind());
    // The player's proxy is reached through Collider(). Colliders() holds those made for other
    // walkers, so it stays empty here.
    EXPECT_TRUE(platform.Colliders().empty());

    SceneObject& enemy = GetEngine().CreateObject("Enemy");
    enemy.SetLayer(Layer("Enemies"));
    enemy.AddComponent<BoxCollider>();
    enemy.AddComponent<QuilloController>();
    PseudoPerspective& enemyPp = enemy.AddComponent<PseudoPerspective>();
    EXPECT_TRUE(enemyPp.IsCharacterKind());
    EXPECT_EQ(enemyPp.Collider()->Object().Layer(), Layer("EnemyPortal"));
    EXPECT_TRUE(enemyPp.Collider()->IsTrigger());

    SceneObject& ladder = GetEngine().CreateObject("Ladder");
    ladder.SetTag("Ladder");
    BoxCollider& own = ladder.AddComponent<BoxCollider>();
    PseudoPerspective& ladderPp = ladder.AddComponent<PseudoPerspective>();
    // A ladder's own box serves as its collider and is switched to a trigger in place, so changing
    // Collider() on a ladder changes the object's real box.
    EXPECT_EQ(ladder.ChildCount(), 0u);
    EXPECT_EQ(ladderPp.Collider(), &own);
    EXPECT_TRUE(own.IsTrigger());
    EXPECT_TRUE(ladderPp.IsLadder());
}

TEST_F(PseudoPerspectiveTest, RotationIsRoundedToWholeDegreesHalvesToEven) {
    StartRig();
    // 90.5 is the telling case: rounding halves away from zero would give 91, while halves to even
    // gives 90. 89.5 goes up to 90 under both rules.
    for (auto [given, expected] : {std::pair{89.5f, 90.0f}, {90.5f, 90.0f}, {10.4f, 10.0f}}) {
        SceneObject& o = MakeBox("Turned", "Platforms", Vec3(0), Vec3(0), Vec3(1), false);
        // The angle has to be set before the component is added, since the rounded value is read
        // straight after AddComponent with no frame in between.
        o.GetTransform().SetLocalEulerAngles(Vec3(0, given, 0));
        o.AddComponent<PseudoPerspective>();
        EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, expected, 1e-3f) << given;
    }
}

// An object is listed when it accepts walkers besides the player, here through OnlyPlayer being
// false or through a tag exception. The dictionary also holds the player-only one, hence two
// listed but three entries.
TEST_F(PseudoPerspectiveTest, OnlyObjectsTakingOtherWalkersAreListedAndExceptionsAreHonoured) {
    StartRig();
    PseudoPerspective& playerOnly = Platform("PlayerOnly", Vec3(0, 0, 20));
    SceneObject& open = MakeBox("Open", "Platforms", Vec3(4, 0, 20), Vec3(0), Vec3(2), false);
    PseudoPerspective* openPp = nullptr;
    {
        // Settings must be in place when the component wakes, as level data puts them.
        SceneObject& holder = GetEngine().CreateObject("Holder");
        holder.SetActive(false);
        open.SetParent(&holder);
        openPp = &open.AddComponent<PseudoPerspective>();
        openPp->OnlyPlayer = false;
        SceneObject& tagged = MakeBox("Tagged", "Platforms", Vec3(8, 0, 20), Vec3(0), Vec3(2), false);
        tagged.SetParent(&holder);
        PseudoPerspective& taggedPp = tagged.AddComponent<PseudoPerspective>();
        taggedPp.ExceptTargetTags = {"", "Friendly"};
        // Activating the holder wakes both components together, with the settings above already in
        // place.
        holder.SetActive(true);
    }
    const auto& listed = *PseudoPerspective::sPseudoPerspectives;
    auto isListed = [&](const PseudoPerspective& pp) {
        for (const auto& r : listed)
            if (r.Get() == &pp) return true;
        return false;
    };
    // Fetched again by path because the earlier reference ended with its block.
    PseudoPerspective& tagged = *GetEngine().Find("Holder/Tagged")->GetComponent<PseudoPerspective>();
    EXPECT_FALSE(isListed(playerOnly));
    EXPECT_TRUE(isListed(*openPp));
    EXPECT_TRUE(isListed(tagged));
    EXPECT_EQ(PseudoPerspective::sPseudoPerspectiveDict->size(), 3u);

    QuilloController& creature = Creature(Vec3(0, 0, 10));
    QuilloController& friendly = Creature(Vec3(0, 0, 10));
    // The tag must be set before AddMonster, which matches exceptions and makes the proxies during
    // the call; no frame runs before the counts are checked.
    friendly.Object().SetTag("Friendly");
    PseudoPerspective::AddMonster(&creature.Object());
    PseudoPerspective::AddMonster(&friendly.Object());
    // The plain creature is taken by Open alone, the friendly one by Open and Tagged, and neither
    // by PlayerOnly. That gives 0, 2 and 1 proxies.
    EXPECT_TRUE(playerOnly.Colliders().empty());
    EXPECT_EQ(openPp->Colliders().size(), 2u);
    ASSERT_EQ(tagged.Colliders().size(), 1u);
    EXPECT_EQ(tagged.Colliders()[0].walker.Get(), &friendly.Object());
    EXPECT_TRUE(tagged.Colliders()[0].box->IsTrigger());
    EXPECT_EQ(tagged.Colliders()[0].box->Object().Tag(), "ColliderProxy");

    PseudoPerspective::ResetAllStaticObjects();
    EXPECT_TRUE(PseudoPerspective::sPseudoPerspectives->empty());
    EXPECT_TRUE(PseudoPerspective::sPseudoPerspectiveDict->empty());
    EXPECT_TRUE(PseudoPerspective::sMonsters->empty());
    EXPECT_FALSE(*PseudoPerspective::sFt);
}

TEST_F(PseudoPerspectiveTest, MissingProxyOrMirrorLayersAreLoggedAndTheObjectsLayerKept) {
    StartRig();
    CaptureWarnings();
    // A copy under a "CollidersMirrored" great-grandparent takes its layer name plus "Mirror";
    // there is no "MovingPlatformsMirror".
    SceneObject& root = GetEngine().CreateObject("Reflected");
    root.SetTag("CollidersMirrored");
    SceneObject& group = GetEngine().CreateObject("Platforms");
    group.SetParent(&root);
    SceneObject& container = GetEngine().CreateObject("Container");
    container.SetParent(&group);
    // Mover's parent is Container, its grandparent Platforms and its great-grandparent Reflected,
    // so the mirror tag sits exactly three levels up.
    SceneObject& copy = MakeBox("Mover", "MovingPlatforms", Vec3(0), Vec3(0), Vec3(1), false);
    copy.SetParent(&container);
    PseudoPerspective& copyPp = copy.AddComponent<PseudoPerspective>();
    EXPECT_TRUE(copyPp.IsMirrored());
    EXPECT_EQ(copy.Tag(), "CollidersMirrored");
    EXPECT_EQ(copy.Layer(), Layer("MovingPlatforms"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("MovingPlatformsMirror"), std::string::npos);

    // A hazard counts as a platform; a creature landing on it gets a proxy on "DefaultProxy",
    // which does not exist either.
    SceneObject& hazard = MakeBox("Spikes", "Default", Vec3(0, 0, 20), Vec3(0), Vec3(2), false);
    // The tag makes this a platform although its layer is "Default", and it is set before the
    // component is added so that it is there when the kind is decided.
    hazard.SetTag("KillOnTouch");
    PseudoPerspective& hazardPp = hazard.AddComponent<PseudoPerspective>();
    QuilloController& creature = Creature(Vec3(0, 1, 20));
    // Drops anything logged while the hazard woke, so the single warning counted below belongs to
    // AddChr.
    warnings.clear();
    hazardPp.ExceptTargets = {creature.Object()};
    hazardPp.AddChr(creature, 1);
    ASSERT_EQ(hazardPp.Colliders().size(), 1u);
    EXPECT_EQ(hazardPp.Colliders()[0].box->Object().Layer(), Layer("Default"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("DefaultProxy"), std::string::npos);
}

TEST_F(PseudoPerspectiveTest, ALandingCreatureGetsASolidProxyThatALaterRegistrationReuses) {
    StartRig();
    MakePlayer(Vec3(0, 0, 10));
    SceneObject& ledge = MakeBox("Ledge", "Platforms", Vec3(0, 0, 20), Vec3(0), Vec3(2), false);
    // The object is inactive while the component is added, which delays waking until OnlyPlayer
    // has been set. The later tests use the same order.
    ledge.SetActive(false);
    PseudoPerspective& pp = ledge.AddComponent<PseudoPerspective>();
    pp.OnlyPlayer = false;
    ledge.SetActive(true);
    // The ledge's box spans y from -1 to 1, so a creature at y = 1 is right on its top.
    QuilloController& creature = Creature(Vec3(0, 1, 20));

    // AddChr hands its second argument back unchanged here; its effect is the new proxy and the
    // record that someone is standing on the object.
    EXPECT_EQ(pp.AddChr(creature, 3.5f), 3.5f);
    ASSERT_EQ(pp.Colliders().size(), 1u);
    BoxCollider* proxy = pp.Colliders()[0].box.Get();
    EXPECT_EQ(proxy->Object().Name(), creature.Object().Name());
    EXPECT_FALSE(proxy->IsTrigger());
    EXPECT_EQ(proxy->Object().Layer(), Layer("PlatformsProxy"));
    EXPECT_TRUE(pp.HasChr());
    EXPECT_TRUE(PseudoPerspective::CheckColliderForController(&creature, proxy));
    // The object's main collider belongs to the player, so it is refused for a creature that has a
    // proxy of its own.
    EXPECT_FALSE(PseudoPerspective::CheckColliderForController(&creature, pp.Collider()));

    PseudoPerspective::AddMonster(&creature.Object());
    ASSERT_EQ(pp.Colliders().size(), 1u);
    EXPECT_EQ(pp.Colliders()[0].box.Get(), proxy);
    // Registration alone makes trigger proxies. A proxy already made solid by a landing must stay
    // solid, or the creature would fall through what it stands on.
    EXPECT_FALSE(proxy->IsTrigger());

    pp.RemoveChr(&creature.Object());
    EXPECT_FALSE(pp.HasChr());
}

TEST_F(PseudoPerspectiveTest, AddChrOnAnObjectThatIsNoPlatformSendsNothing) {
    StartRig();
    SceneObject& volume = MakeBox("Fan", "Volumes", Vec3(0, 0, 20), Vec3(0), Vec3(2), false);
    volume.SetActive(false);
    PseudoPerspective& pp = volume.AddComponent<PseudoPerspective>();
    pp.OnlyPlayer = false;
    volume.SetActive(true);
    QuilloController& creature = Creature(Vec3(0, 1, 20));
    // Accepting other walkers is not enough: on a layer that is no platform kind the value comes
    // back as given, and neither a proxy nor a standing creature is recorded.
    EXPECT_EQ(pp.AddChr(creature, 2), 2);
    EXPECT_TRUE(pp.Colliders().empty());
    EXPECT_FALSE(pp.HasChr());
}

// The creature is registered with both objects but stands on Under. When the player leaves Under,
// the creature's proxy on Other gets the deep box and the one under its feet is untouched.
TEST_F(PseudoPerspectiveTest, ThePlayerLeavingResetsStandingCreaturesProxiesElsewhereToTheDeepBox) {
    StartRig();
    SceneObject& player = MakePlayer(Vec3(0, 0, 10));
    auto open = [&](std::string name, Vec3 at) -> PseudoPerspective& {
        SceneObject& o = MakeBox(std::move(name), "Platforms", at, Vec3(0), Vec3(2), false);
        o.SetActive(false);
        PseudoPerspective& pp = o.AddComponent<PseudoPerspective>();
        pp.OnlyPlayer = false;
        o.SetActive(true);
        return pp;
    };
    PseudoPerspective& under = open("Under", Vec3(0, 0, 20));
    PseudoPerspective& other = open("Other", Vec3(6, 0, 20));
    QuilloController& creature = Creature(Vec3(0, 1, 20));
    PseudoPerspective::AddMonster(&creature.Object());
    under.AddChr(creature, 1);
    // at() throws when no proxy was made, so a failed registration ends the test instead of
    // reading past an empty vector.
    BoxCollider* elsewhere = other.Colliders().at(0).box.Get();
    BoxCollider* own = under.Colliders().at(0).box.Get();
    // A marker size that is neither the initial 2 nor the deep box, so a reset of either sort
    // would show up below.
    own->SetSize(Vec3(3));

    under.RemoveChr(&player);
    ExpectVec(elsewhere->Size(), Vec3(2, 2, 100002));
    ExpectVec(own->Size(), Vec3(3));
}

TEST_F(PseudoPerspectiveTest, RegistrationsNeedTheirConditions) {
    StartRig();
    SceneObject& balloon = GetEngine().CreateObject("Balloon");
    // Nothing listed takes other walkers yet: not registered, so a later call registers it.
    PseudoPerspective::AddDynamicObj(&balloon);
    EXPECT_TRUE(PseudoPerspective::sDynObjs->empty());
    SceneObject& open = MakeBox("Open", "Platforms", Vec3(0, 0, 20), Vec3(0), Vec3(2), false);
    open.SetActive(false);
    PseudoPerspective& pp = open.AddComponent<PseudoPerspective>();
    pp.OnlyPlayer = false;
    open.SetActive(true);
    // The refused call above left no trace, so the same object can be registered now. Its proxy is
    // made within the call.
    PseudoPerspective::AddDynamicObj(&balloon);
    EXPECT_EQ(PseudoPerspective::sDynObjs->size(), 1u);
    EXPECT_EQ(pp.Colliders().size(), 1u);

    SceneObject& beam = GetEngine().CreateObject("Beam");
    PseudoPerspective::AddProjectile(&beam);
    // An object with neither the tag nor the layer set below is turned away without being
    // recorded.
    EXPECT_TRUE(PseudoPerspective::sProjectiles->empty());
    beam.SetTag("KillOnTouch");
    beam.SetLayer(Layer("Item"));
    PseudoPerspective::AddProjectile(&beam);
    ASSERT_EQ(pp.Colliders().size(), 2u);
    // Index 0 is the balloon's proxy and index 1 the beam's. Projectiles get a layer of their own,
    // separate from the one used for walkers.
    EXPECT_EQ(pp.Colliders()[1].box->Object().Layer(), Layer("PlatformsProjectileProxy"));

    SceneObject& walker = GetEngine().CreateObject("Walker");
    PseudoPerspective::UnlockPPColliderFor(&walker);
    // Unlocking a walker that was never locked must not leave an entry behind.
    EXPECT_TRUE(PseudoPerspective::sChrLocks->empty());
}

TEST_F(PseudoPerspectiveTest, LockedProxiesAreLeftAlone) {
    StartRig();
    SceneObject& player = MakePlayer(Vec3(0, 0, 10));
    PseudoPerspective& pp =
        *MakeBox("Far", "Platforms", Vec3(0), Vec3(0, 1, 20), Vec3(2)).GetComponent<PseudoPerspective>();
    PseudoPerspective::LockPPColliderFor(&player, &pp);
    pp.CalcCollider(&player, pp.Collider());
    // The lock makes CalcCollider return with the initial box still in place. After the unlock the
    // same call projects it: the near face is at depth 19 and the player at 10, so the width
    // becomes 2 * 10 / 19, about 1.0526.
    ExpectVec(pp.Collider()->Size(), Vec3(2));
    PseudoPerspective::UnlockPPColliderFor(&player);
    pp.CalcCollider(&player, pp.Collider());
    EXPECT_NEAR(pp.Collider()->Size().x, 1.0526315789473684f, 1e-5f);
}

TEST_F(PseudoPerspectiveTest, TheUpdateRunsOncePerFrameAndHonoursTheViewGates) {
    StartRig();
    SceneObject& player = MakePlayer(Vec3(0, 0, 10));
    SceneObject& far = MakeBox("Far", "Platforms", Vec3(0), Vec3(0, 1, 20), Vec3(2), false);
    far.SetActive(false);
    PseudoPerspective& pp = far.AddComponent<PseudoPerspective>();
    far.SetActive(true);
    // Visibility is one of the gates of the per-frame update, so it is set by hand; an object that
    // is not visible falls back to its initial box.
    pp.SetVisible(true);
    const float projected = 1.0526315789473684f;

    Frames(1);
    EXPECT_NEAR(pp.Collider()->Size().x, projected, 1e-5f);
    // Once a frame: a second update in the same frame changes nothing.
    player.GetTransform().SetPosition(Vec3(0, 0, 5));
    pp.ForceUpdate();
    EXPECT_NEAR(pp.Collider()->Size().x, projected, 1e-5f);
    // The new frame picks up the player's move to depth 5: 2 * 5 / 19, about 0.526, half the
    // earlier width.
    Frames(1);
    EXPECT_NEAR(pp.Collider()->Size().x, 2 * 5 / 19.0f, 1e-5f);

    // Outside the direction limit, and inside the forbidden direction: the initial box.
    pp.DirLimit = Vec3(1, 0, 0);
    Frames(1);
    ExpectVec(pp.Collider()->Size(), Vec3(2));
    // The camera looks along +z. A limit pointing against the view lets the projection through, as
    // the last step proves once the forbidden direction is cleared, while a forbidden direction
    // pointing along the view blocks it. The two vectors therefore take opposite signs for the
    // same view.
    pp.DirLimit = Vec3(0, 0, -1);
    pp.DirForbid = Vec3(0, 0, 1);
    Frames(1);
    ExpectVec(pp.Collider()->Size(), Vec3(2));
    // A zero vector forbids nothing, so the projection returns.
    pp.DirForbid = Vec3(0);
    Frames(1);
    EXPECT_NEAR(pp.Collider()->Size().x, 2 * 5 / 19.0f, 1e-5f);

    // Not visible: the initial box, once.
    pp.SetVisible(false);
    Frames(1);
    ExpectVec(pp.Collider()->Size(), Vec3(2));
}

TEST_F(PseudoPerspectiveTest, AnOrbitStepKeepsTheInitialBoxUntilTheFrameAfterItEnds) {
    StartRig();
    GetEngine().CreateObject("Input").AddComponent<InputManager>().SetIsMobile(true);
    TouchOrbit& orbit = mainCamera->Object().AddComponent<TouchOrbit>();
    orbit.RotationDamping = 180;
    MakePlayer(Vec3(0, 0, 10));
    PseudoPerspective& pp =
        *MakeBox("Far", "Platforms", Vec3(0), Vec3(0, 1, 20), Vec3(2)).GetComponent<PseudoPerspective>();
    pp.SetVisible(true);
    const float projected = 1.0526315789473684f;
    Frames(1);
    EXPECT_NEAR(pp.Collider()->Size().x, projected, 1e-5f);

    // Starts at zero, so the comparison with 2 below also fails if the callback never runs. The
    // size has to be taken inside the callback, as it cannot be seen once the frame is over.
    Vec3 atDirChange{0};
    orbit.OnDirChanged.Add([&] { atDirChange = pp.Collider()->Size(); });
    orbit.RotateRight();
    Frames(2);
    ASSERT_TRUE(orbit.InRotation());
    ExpectVec(pp.Collider()->Size(), Vec3(2));
    // Bounded, so an orbit that never finishes fails the assertion below instead of hanging the
    // test.
    for (int i = 0; i < 120 && orbit.InRotation(); ++i) Frames(1);
    ASSERT_FALSE(orbit.InRotation());
    // The direction change still counts as inside the step, and blocks a later update that frame.
    ExpectVec(atDirChange, Vec3(2));
    ExpectVec(pp.Collider()->Size(), Vec3(2));

    // The step has turned the camera away. Putting it back at the origin makes the first width
    // valid again, and the next frame must bring it back.
    PlaceCamera(Vec3(0), 0);
    Frames(1);
    EXPECT_NEAR(pp.Collider()->Size().x, projected, 1e-5f);
}

TEST_F(PseudoPerspectiveTest, ThePlayersDeathFreezesProxiesButAnEnemysUntilTheRespawn) {
    StartRig();
    SceneObject& player = MakePlayer(Vec3(0, 0, 10));
    LevelManager& level = GetEngine().CreateObject("Level_9").AddComponent<LevelManager>();
    // Only its events and culling distance are used; its start would look for a whole player.
    level.SetEnabled(false);
    // The box begins at depth 19, well within 100, so culling cannot be what brings back the
    // initial box.
    level.SetLayerCulling(100, nullptr);
    PseudoPerspective& platform =
        *MakeBox("Far", "Platforms", Vec3(0), Vec3(0, 1, 20), Vec3(2)).GetComponent<PseudoPerspective>();
    SceneObject& enemy = MakeBox("Enemy", "Enemies", Vec3(0), Vec3(0, 1, 20), Vec3(2), false);
    // A switched-off controller switches its box off too, and an object's bounds come from it.
    enemy.AddComponent<QuilloController>().SetEnabled(false);
    enemy.GetComponent<BoxCollider>()->SetEnabled(true);
    PseudoPerspective& enemyPp = enemy.AddComponent<PseudoPerspective>();
    platform.SetVisible(true);
    enemyPp.SetVisible(true);
    Frames(1);
    EXPECT_NEAR(platform.Collider()->Size().x, 1.0526315789473684f, 1e-5f);
    EXPECT_NEAR(enemyPp.Collider()->Size().x, 1.0526315789473684f, 1e-5f);

    level.OnPlayerDie.Invoke();
    // The reset happens inside the event itself; no frame has run since.
    ExpectVec(platform.Collider()->Size(), Vec3(2));
    // Moving the player makes a live proxy change size. The enemy's shrinks to 2 * 5 / 19 while
    // the platform's stays at 2, which tells frozen from updated.
    player.GetTransform().SetPosition(Vec3(0, 0, 5));
    Frames(1);
    ExpectVec(platform.Collider()->Size(), Vec3(2));
    EXPECT_NEAR(enemyPp.Collider()->Size().x, 2 * 5 / 19.0f, 1e-5f);

    level.OnPlayerRespawn.Invoke();
    // The respawn lifts the freeze, and the next update projects for where the player is now, not
    // where it died.
    Frames(1);
    EXPECT_NEAR(platform.Collider()->Size().x, 2 * 5 / 19.0f, 1e-5f);
}

TEST_F(PseudoPerspectiveTest, AStandingPlayerKeepsTheDeepBoxOrIsPlacedOnTheProjectedTop) {
    StartRig();
    SceneObject& player = MakePlayer(Vec3(0, 0, 10));
    player.AddComponent<BoxCollider>();
    QuilloController& controller = player.AddComponent<QuilloController>();
    // With the controller switched off, the standing state is set by hand below: both the object
    // stood on and the contact beneath the player.
    controller.SetEnabled(false);
    SceneObject& far = MakeBox("Far", "Platforms", Vec3(0), Vec3(0, 1, 20), Vec3(2), false);
    far.SetActive(false);
    PseudoPerspective& pp = far.AddComponent<PseudoPerspective>();
    far.SetActive(true);
    pp.SetVisible(true);
    controller.SetStandingOn(&far);
    controller.State().IsCollidingBelow = true;

    Frames(1);
    // While MustTouchPlatform keeps its default, the box stood on is stretched along the view axis
    // instead of projected, so it still reaches the player at depth 10 although the object is at
    // 20.
    ExpectVec(pp.Collider()->Size(), Vec3(2, 2, 100002));

    pp.MustTouchPlatform = false;
    // Starts well below the expected top, so ending up on it shows that the update moved the
    // player.
    player.GetTransform().SetPosition(Vec3(0, 0.3f, 10));
    Frames(1);
    const float top = pp.Collider()->Bounds().Max().y;
    // The object spans y from 0 to 2 and the camera is at height 0, so the bottom stays at 0 and
    // the top lands at 2 * 10 / 19, about 1.0526. The player is lifted from 0.3 to that height.
    EXPECT_NEAR(top, 2 * 10 / 19.0f, 1e-4f);
    EXPECT_NEAR(player.GetTransform().Position().y, top, 1e-5f);
}

}  // namespace
}  // namespace sl
