/*
 * Pins down the two singleton lifetimes with a pair of small managers placed in scenes. The
 * run-wide kind keeps its first instance across loads and discards later copies, while the
 * per-scene kind lets the last one to wake take over. Both share the rule that asking for the
 * instance looks one up but never makes one.
 */
#include "core/singleton.h"

#include <gtest/gtest.h>

#include "platform/scene/type_info.h"
#include "support/game_fixture.h"

namespace sl {

/// A run-wide manager with state that must survive loads.
class RunKeeper final : public PersistentSingleton<RunKeeper> {
public:
    int Counter = 0;
    static void Describe(TypeInfo<RunKeeper>& type) { type.Field("Counter", &RunKeeper::Counter); }
};

/// A per-scene manager.
class SceneKeeper final : public Singleton<SceneKeeper> {};

namespace {

// Keeper carries both kinds, so when it outlives a load its scene keeper goes with it.
constexpr std::string_view kKeeperScene = R"({"version": 1, "objects": [
  {"name": "Keeper", "components": [{"type": "RunKeeper", "Counter": 7}, {"type": "SceneKeeper"}]},
  {"name": "Second", "components": [{"type": "SceneKeeper"}]}]})";

constexpr std::string_view kEmptyScene = R"({"version": 1, "objects": [{"name": "Ground"}]})";

class SingletonTest : public test::GameFixture {
protected:
    SingletonTest() {
        // Scenes name components by these strings, so the types must be registered before a test
        // starts one.
        TypeRegistry::Get().Add<RunKeeper>("RunKeeper");
        TypeRegistry::Get().Add<SceneKeeper>("SceneKeeper");
        WriteScene("First", kKeeperScene);
        WriteScene("Again", kKeeperScene);
        WriteScene("Empty", kEmptyScene);
    }
};

TEST_F(SingletonTest, FirstRunWideInstanceSurvivesLoadsAndLaterCopiesGo) {
    Start("First");
    RunKeeper* first = RunKeeper::Instance();
    ASSERT_TRUE(first);
    // Differs from the 7 in the scene, so a replaced or reloaded keeper would be noticed.
    first->Counter = 42;

    GetEngine().Scenes().LoadScene("Again");
    Frames(2);
    EXPECT_EQ(RunKeeper::Instance(), first);
    EXPECT_EQ(RunKeeper::Instance()->Counter, 42);
    // Inactive objects are searched too, so a second copy that was merely switched off would still
    // be counted.
    EXPECT_EQ(GetEngine().FindObjectsOfType<RunKeeper>(true).size(), 1u);
}

TEST_F(SingletonTest, LastPerSceneInstanceToWakeWinsAndEndsWithItsScene) {
    Start("First");
    SceneKeeper* second = Object("Second").GetComponent<SceneKeeper>();
    // Both objects wake in the first scene; Second comes later and replaces Keeper's.
    EXPECT_EQ(SceneKeeper::Instance(), second);

    GetEngine().Scenes().LoadScene("Empty");
    Frames(1);
    // The run-wide keeper's object survives, and it carries a scene keeper too: the lookup finds it.
    EXPECT_EQ(SceneKeeper::Instance(), Object("Keeper").GetComponent<SceneKeeper>());
    // Nothing else holds either kind now, so both lookups must give null and not a stale pointer.
    GetEngine().Destroy(Object("Keeper"));
    Frames(1);
    EXPECT_EQ(SceneKeeper::Instance(), nullptr);
    EXPECT_EQ(RunKeeper::Instance(), nullptr);
}

TEST_F(SingletonTest, InstanceNeverCreatesOne) {
    Start("Empty");
    EXPECT_EQ(RunKeeper::Instance(), nullptr);
    // Asked twice, because a first call that created an instance could return null and only the
    // second would reveal it.
    EXPECT_EQ(RunKeeper::Instance(), nullptr);
    EXPECT_TRUE(GetEngine().FindObjectsOfType<RunKeeper>(true).empty());
}

}  // namespace
}  // namespace sl
