/*
 * Checks that an object marked as dynamic gets a proxy on the projection platforms, on all of them
 * or only on the one it names, and that the proxy follows the marker being switched off and on.
 * The proxy serves as the visible sign of a registration: a child of the platform that bears the
 * walker's name. Frames run after each change, before the proxies are looked at.
 */
#include "mechanisms/view/dynamic_object.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/scene/scene_object.h"
#include "support/game_fixture.h"

namespace sl {
namespace {

// "Loose" comes first, so it is switched on before any projection object has registered; two
// projection objects that take walkers other than the player follow, then "Bound", bound to one.
constexpr std::string_view kCratesScene = R"({"version": 1, "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Loose", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "DynamicObject"}]},
  {"name": "A", "layer": "Platforms", "position": [0, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Cube"},
     {"type": "BoxCollider"}, {"type": "PseudoPerspective", "OnlyPlayer": false}]},
  {"name": "B", "layer": "Platforms", "position": [3, 0, 4], "components": [{"type": "MeshRenderer", "mesh": "Cube"},
     {"type": "BoxCollider"}, {"type": "PseudoPerspective", "OnlyPlayer": false}]},
  {"name": "Bound", "position": [3, 3, 0], "components": [{"type": "BoxCollider"},
     {"type": "DynamicObject", "SpecificObject": "B"}]}]})";

class DynamicObjectTest : public test::GameFixture {
protected:
    DynamicObjectTest() { WriteScene("Crates", kCratesScene); }

    /// By path: the proxies on the platforms carry the same names.
    DynamicObject& Marker(std::string_view root) {
        // The path of a root object is just its name, while a proxy's path starts with its
        // platform, so only the marked object itself matches.
        for (SceneObject* object : GetEngine().AllObjects(true)) {
            if (object->Path() == root) return *object->GetComponent<DynamicObject>();
        }
        throw std::runtime_error("no object " + std::string(root));
    }
    // False covers both a proxy that was never made and one that is merely inactive.
    bool HasActiveProxy(std::string_view platform, std::string_view walker) {
        SceneObject* proxy = Object(platform).FindChild(walker);
        return proxy && proxy->ActiveSelf();
    }
};

TEST_F(DynamicObjectTest, RegisteredAtItsStartOnAllOrOnItsOneProjectionObjectUntilSwitchedOff) {
    Start("Crates");
    // Loose starts before the platforms have registered, so its proxies are looked for only after
    // some frames.
    Frames(2);
    EXPECT_TRUE(HasActiveProxy("A", "Loose"));
    EXPECT_TRUE(HasActiveProxy("B", "Loose"));
    // Bound names B as its one projection object, so A must not get a proxy for it.
    EXPECT_FALSE(HasActiveProxy("A", "Bound"));
    EXPECT_TRUE(HasActiveProxy("B", "Bound"));

    for (const char* name : {"Loose", "Bound"}) Marker(name).SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(HasActiveProxy("A", "Loose"));
    EXPECT_FALSE(HasActiveProxy("B", "Loose"));
    EXPECT_FALSE(HasActiveProxy("B", "Bound"));

    // Switching on again has to register anew; the registration made at the start does not come
    // back by itself.
    Marker("Loose").SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(HasActiveProxy("A", "Loose")) << "registered again when switched on";
}

}  // namespace
}  // namespace sl
