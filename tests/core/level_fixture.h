#pragma once
/// A small level of one of each numbered kind, with its manager, a player and the tagged holders,
/// loaded as a real game over a scratch content folder.

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "support/game_fixture.h"

namespace sl::test {

/// The shipped start-up files and texts every level reads.
constexpr const char* kLevelStartFiles[] = {"GameSettings.txt", "Localization.txt",     "PauseTimes.txt",
                                            "QuitTimes.txt",    "ChapterSelection.txt", "Data"};

// Names are deliberately out of order in the file; "Ka" and "kb" sort by letters, not by case.
constexpr std::string_view kLevelScene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "PlayerCharacter": "Player",
     "IntroFadeDuration": 0, "SpawnPlayerDelayAfterFade": 0 %LEVEL%}]},
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "BoxCollider", "size": [1, 2, 1]},
     {"type": "QuilloController", "enabled": false},
     {"type": "CharacterBehavior"}],
   "children": [{"name": "Model"}]},
  {"name": "CheckPoints", "children": [
     {"name": "kb", "position": [5, 0, 0], "components": [{"type": "CheckPoint"}]},
     {"name": "Ka", "position": [1, 0, 0], "components": [{"type": "CheckPoint"}]}]},
  {"name": "C", "components": [{"type": "CheckPoint"}]},
  {"name": "Door", "active": false},
  {"name": "Gate"},
  {"name": "Triggers", "children": [
     {"name": "T", "components": [{"type": "Trigger", "Target": "Door", "Delay": 0.5}]},
     {"name": "T", "components": [{"type": "Trigger", "Target": "Door"}]},
     {"name": "Close", "components": [{"type": "Trigger", "Target": "Gate", "Disable": true}]},
     {"name": "Loose", "components": [{"type": "Trigger", "Target": "Gate", "InLevel": false,
        "ResetWhenAwake": false}]},
     {"name": "Asleep", "active": false, "components": [{"type": "Trigger", "Target": "Door",
        "TriggerCount": -1}]}]},
  {"name": "Lift", "components": [{"type": "PathMovement", "enabled": false, "OneShot": true}]},
  {"name": "Belt", "components": [{"type": "PathMovement"}]},
  {"name": "Laser", "components": [{"type": "Laser", "enabled": false}]},
  {"name": "PortB", "components": [{"type": "LightLinkPort"}]},
  {"name": "PortA", "components": [{"type": "LightLinkPort"}]},
  {"name": "LightPortHead", "components": [{"type": "LightLinkPort"}]},
  {"name": "Relay", "components": [{"type": "LightLinkPort", "LightenClr": [0, 0, 0, 1]}]},
  {"name": "Beam", "components": [{"type": "LightLink"}], "children": [
     {"name": "BeamEnd", "components": [{"type": "LightLinkPort"}]}]},
  {"name": "Tank", "components": [{"type": "WaterBoxSign", "FullSign": "Tank/Full"}],
   "children": [{"name": "Full", "active": false}]},
  {"name": "Zone", "components": [{"type": "LevelZone"}]},
  {"name": "Drift", "components": [{"type": "SimpleTranslation", "enabled": false}]},
  {"name": "Fragment1", "components": [{"type": "Fragment"}]},
  {"name": "Fragment0", "components": [{"type": "Fragment"}]},
  {"name": "Models", "tag": "Models"},
  {"name": "Coins", "tag": "Coin", "children": [
     {"name": "O0", "components": [{"type": "Coin", "ActivateInitial": true}]},
     {"name": "Plain", "active": false},
     {"name": "O2", "components": [{"type": "Coin", "ActivateInitial": true}]},
     {"name": "O3", "components": [{"type": "Coin", "ActivateInitial": false}]}]},
  {"name": "Bubbles", "tag": "MsgBox", "children": [
     {"name": "M0", "children": [{"name": "Bubble", "active": false}]},
     {"name": "M1", "children": [{"name": "Bubble", "active": false}]}]},
  {"name": "Dialogues", "tag": "MsgBoxDialogue", "children": [{"name": "D0", "active": false}]}]})";

class LevelFixture : public GameFixture {
protected:
    LevelFixture() {
        for (const char* file : kLevelStartFiles) UseShipped(file);
    }
    /// Writes the level scene "Level_1"; `levelSettings` adds settings to its level manager.
    void WriteLevel(std::string_view levelSettings = "") {
        std::string scene(kLevelScene);
        scene.replace(scene.find("%LEVEL%"), 7, levelSettings);
        WriteScene("Level_1", scene);
        WriteScene("Empty", R"({"version": 1, "objects": [{"name": "Ground"}]})");
    }
    /// Loads (or reloads) the level and runs its start.
    LevelManager& Load() {
        if (!game) {
            Start("Level_1");
        } else {
            GetEngine().Scenes().LoadScene("Level_1");
            Frames(1);
        }
        Frames(1);
        LevelManager* level = LevelManager::Instance();
        EXPECT_TRUE(level);
        if (!level) throw std::runtime_error("no level manager");
        return *level;
    }
    template <class T>
    T& Get(std::string_view path) {
        T* component = Find(path).GetComponent<T>();
        EXPECT_TRUE(component) << path;
        if (!component) throw std::runtime_error("no such component");
        return *component;
    }
    /// An object by path, active or not.
    SceneObject& Find(std::string_view path) {
        for (SceneObject* object : GetEngine().AllObjects(true)) {
            if (object->Path() == path || object->Path() == "/" + std::string(path)) return *object;
        }
        ADD_FAILURE() << "no object " << path;
        throw std::runtime_error("no such object");
    }
    PrefStore& Store() { return Prefs(); }
};

/// A hand-built level "Level_1": the game and level managers without fades, the main camera at
/// (0, 0, -5), input, and a player whose controller is off, so that the test says what it stands on.
class PlayerLevelFixture : public GameFixture {
protected:
    /// `objects` (scene objects in JSON) follow the player; `shipped` names further shipped files
    /// the level uses; `playerChildren` replaces the player's model child.
    explicit PlayerLevelFixture(std::string_view objects, std::initializer_list<const char*> shipped = {},
                                std::string_view playerChildren = R"({"name": "Model"})") {
        for (const char* file : kLevelStartFiles) UseShipped(file);
        for (const char* file : shipped) UseShipped(file);
        std::string scene(R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_1", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Player", "tag": "Player", "components": [
     {"type": "BoxCollider", "size": [1, 2, 1]},
     {"type": "QuilloController", "enabled": false},
     {"type": "CharacterBehavior"}],
   "children": [)");
        scene.append(playerChildren).append("]},\n").append(objects).append("]}");
        WriteScene("Level_1", scene);
    }
};

}  // namespace sl::test
