#pragma once
/// An office hub of the expected shape over small levels played by the shipped player: tests
/// choose the hub's settings, the stored story state and which levels exist, then enter "Office".

#include <string>
#include <string_view>

#include "level/shipped_player_level.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "story/office.h"

namespace sl::test {

/// `count` children of a group, named by `prefix` and their index.
inline std::string Children(std::string_view prefix, int count, bool active = true) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        out += R"({"name": ")" + std::string(prefix) + std::to_string(i) + "\"" +
               (active ? "" : R"(, "active": false)") + "}";
    }
    return out;
}

class HubLevels : public ShippedPlayerLevel {
protected:
    HubLevels() : ShippedPlayerLevel({}) {}

    /// The office scene: the hub with `hubSettings` (extra settings of its `Office`, each with a
    /// leading comma), its groups with `endStarts` level-end start children, and `extraChildren`.
    void WriteOffice(std::string_view hubSettings = "", int endStarts = 5,
                     std::string_view extraChildren = "") {
        std::string scene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Hub", "active": false, "components": [{"type": "Office", "Camera": "./OfficeCamera", "UI": "./UI",
     "BgSound": "./Sound", "Fader": "./UI/Fader", "Man": "./Man", "Woman": "./Woman",
     "ManDummy": "./ManDummy", "WomanDummy": "./WomanDummy")";
        scene += hubSettings;
        scene += R"(}], "children": [
    {"name": "OfficeCamera", "position": [0, 7.5, 0],
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 5}, {"type": "Follow"}]},
    {"name": "UI", "children": [{"name": "Fader", "components": [{"type": "Image"}]}]},
    {"name": "Sound"},
    {"name": "Man", "position": [1, 0.5, 2]},
    {"name": "Woman", "position": [-1, 0.5, 2]},
    {"name": "ManDummy"}, {"name": "WomanDummy"},
    {"name": "Stages", "children": [)" +
                 Children("S", 3) + R"(]},
    {"name": "QuitGames", "children": [)" +
                 Children("Q", 3) + R"(]},
    {"name": "LevelEndVideoStarts", "children": [)" +
                 Children("ES", endStarts) + R"(]},
    {"name": "LevelEndVideoEnds", "children": [)" +
                 Children("EE", 5) + R"(]},
    {"name": "LevelInternalVideoStarts", "children": [)" +
                 Children("IS", 3) + R"(]},
    {"name": "LevelInternalVideoEnds", "children": [)" +
                 Children("IE", 3) + R"(]},
    {"name": "LevelInternalVideoBackToOffices", "children": [
      {"name": "B0", "children": [)" +
                 Children("P", 2, false) + R"(]}, {"name": "B1"}]})";
        if (!extraChildren.empty()) scene += std::string(",\n    ") + std::string(extraChildren);
        scene += "]}]}";
        WriteScene("Office", scene);
    }

    /// Level `id` with the shipped player, a level GUI (fader, title menu), a culling camera, a
    /// global light and `objects` (inner JSON, each followed by a comma).
    void WriteHubLevel(int id, std::string_view objects = "") {
        const std::string name = "Level_" + std::to_string(id);
        std::string scene = ShippedPlayerScene(std::string(objects) + R"(
  {"name": "GUI", "components": [{"type": "GUIManager", "Fader": "./Fader", "StartMenu": "./Menu"}],
   "children": [{"name": "Fader", "active": false, "components": [{"type": "Image"}]},
                {"name": "Menu", "components": [{"type": "StartMenu"}]}]},
  {"name": "Culling", "tag": "CullingCam"},
  {"name": "Sun", "tag": "GlobalLight"},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]})");
        const std::string managerName = R"({"name": "Level_1")";
        scene.replace(scene.find(managerName), managerName.size(), R"({"name": ")" + name + "\"");
        WriteScene(name, scene);
    }

    /// Enters the office scene with the hub not yet woken, so that tests can store the story
    /// state first.
    void SetUpGame() {
        if (officeEntered_) return;
        officeEntered_ = true;
        Start("Office");
        Frames(2);
    }
    /// Wakes the hub and runs until the level under it has loaded (or `frames` have passed).
    void EnterOffice(int frames = 90) {
        SetUpGame();
        GetEngine().Scenes().ActiveScene()->FindPath("Hub")->SetActive(true);
        hub = Office::Instance();
        ASSERT_TRUE(hub);
        FramesUntil(frames, [&] { return ActiveSceneName().starts_with("Level_"); });
        Frames(2);
    }

    SceneObject* Find(std::string_view path) { return GetEngine().Find(path); }
    /// Active in the hierarchy: an inactive hub hides all of its children.
    bool Shown(std::string_view path) { return Find(path) != nullptr; }
    SceneObject& HubChild(std::string_view path) { return *hub->Object().FindChild(path); }
    PrefStore& Store() {
        SetUpGame();
        return Prefs();
    }

    Office* hub = nullptr;

private:
    bool officeEntered_ = false;
};

}  // namespace sl::test
