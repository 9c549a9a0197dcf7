/*
 * Builds the level the dialogue tests play in. WriteLevel wraps a test's own objects in a fixed
 * scene, WriteDialogue lays the text files beside it, and the other helpers press keys, step
 * frames and read the panel back. Reading goes by scene path, so the helpers depend on the object
 * names in kPanel.
 */
#pragma once
/// A level with the shipped player, a dialogue panel of the expected shape and dialogue objects;
/// tests write the dialogue files they need before starting it.

#include <string>
#include <string_view>

#include "level/shipped_player_level.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "story/dialogue_trigger.h"

namespace sl::test {

// Panel and Skip start inactive, so a test can tell that a dialogue switched them on. W0 is the
// single line slot whose texts Shown reads.
inline constexpr std::string_view kPanel = R"(
  {"name": "Panel", "active": false, "children": [
    {"name": "Button", "components": [{"type": "Button"}]},
    {"name": "Skip", "active": false, "components": [{"type": "Button"}]},
    {"name": "Frames", "children": [{"name": "F0"}, {"name": "F1"}]},
    {"name": "Words", "children": [{"name": "W0", "children": [
      {"name": "Name", "components": [{"type": "Text"}]}, {"name": "Word", "components": [{"type": "Text"}]},
      {"name": "Continue", "components": [{"type": "Text"}]}, {"name": "Enter", "components": [{"type": "Image"}]}]}]}]})";

class DialogueLevel : public ShippedPlayerLevel {
protected:
    DialogueLevel() : ShippedPlayerLevel({}) {}

    /// Writes Level_3 with the common pieces and `objects` (a JSON list's inner text).
    void WriteLevel(std::string_view objects) {
        std::string scene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Level_3", "components": [{"type": "LevelManager", "IntroFadeDuration": 0,
     "SpawnPlayerDelayAfterFade": 0}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20], "components": [{"type": "Camera"}]},
  {"name": "Input", "components": [{"type": "InputManager"}]},
  {"name": "Points", "children": [{"name": "Start", "template": "CheckPoint", "position": [0, 0.05, 0],
     "components": [{"type": "CheckPoint", "fixedPosition": true, "cameraDistance": 20}]}]},
  {"name": "Player", "template": "Player", "position": [0, 0, 0]},
  {"name": "Ground", "template": "Platform", "position": [0, -0.5, 0], "scale": [24, 1, 3]},
  {"name": "GUI", "children": [)";
        scene += kPanel;
        // The caller's objects follow a comma, so `objects` must hold at least one object and must
        // not begin with a comma of its own.
        scene += "]},\n";
        scene += objects;
        scene += "]}";
        WriteScene("Level_3", scene);
    }
    // The level folder is fixed: object "Talk" in English becomes
    // Data/English/Dialogues/Level_3/Talk.txt.
    void WriteDialogue(const std::string& object, std::string_view text,
                       const std::string& language = "English") {
        WriteContent("Data/" + language + "/Dialogues/Level_3/" + object + ".txt", text);
    }

    // Dereferenced unchecked: the path must name an object that carries a DialogueTrigger.
    DialogueTrigger& Dialogue(std::string_view path) { return *Object(path).GetComponent<DialogueTrigger>(); }
    SceneObject* Find(std::string_view path) { return GetEngine().Find(path); }
    bool PanelShown() {
        SceneObject* panel = Find("GUI/Panel");
        return panel && panel->ActiveInHierarchy();
    }
    // A closed panel or a missing part gives "(none)", which stays distinct from a text that is
    // shown but empty, as Continue is on a line without a key of its own.
    std::string Shown(std::string_view part) {
        SceneObject* object = Find(std::string("GUI/Panel/Words/W0/") + std::string(part));
        const Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->GetText() : "(none)";
    }
    // Pushes a single press or release and runs no frame. The name must be one that KeyCodeOf
    // knows, since its result is dereferenced unchecked.
    void Key(std::string_view key, bool down) {
        GetEngine().System<InputSystem>()->Push(
            InputEvent::Key(down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, *KeyCodeOf(key)));
    }
    // Press and release get a frame each, so the level is two frames further on when this returns.
    void Tap(std::string_view key) {
        Key(key, true);
        Frames(1);
        Key(key, false);
        Frames(1);
    }
    // Checks before each step and once more after the last: with a limit of 10, a condition met by
    // the tenth frame still counts, and one already true costs no frame.
    template <class F>
    bool FramesUntil(int limit, F done) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

}  // namespace sl::test
