#pragma once
/// A flat floor with a game manager and a main camera, for the office characters and the camera
/// cues; tests add the objects they need.

#include <cmath>
#include <string>
#include <string_view>

#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "support/game_fixture.h"

namespace sl::test {

/// A character standing at `x`, 0, `z`: capsule, driver and the walk-to-target control.
inline std::string CharacterJson(std::string_view name, float x, float z, std::string_view extra = "") {
    return "{\"name\": \"" + std::string(name) + "\", \"position\": [" + std::to_string(x) + ", 0, " +
           std::to_string(z) + R"(], "components": [
      {"type": "CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3},
      {"type": "ThirdPersonCharacter", "walkSpeed": 2})" +
           std::string(extra) + "]}";
}

class CuesLevel : public GameFixture {
protected:
    CuesLevel() {
        for (const char* file : {"GameSettings.txt", "Localization.txt", "PauseTimes.txt", "QuitTimes.txt",
                                 "ChapterSelection.txt", "Data", "Materials", "Animators", "Animations"})
            UseShipped(file);
    }

    /// Writes and starts the scene "Cues": game manager, camera looking along +z, a 40 x 40 floor
    /// whose top is at height 0, then `objects` (JSON objects separated by commas).
    void StartWith(std::string_view objects, std::string_view camera = R"("orthographic": true)") {
        std::string scene = R"({"version": 1, "objects": [
  {"name": "Game", "components": [{"type": "GameManager", "Language": "English"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -20],
   "components": [{"type": "Camera", )";
        scene += camera;
        scene += R"(}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";
        if (!objects.empty()) scene += ",\n" + std::string(objects);
        scene += "]}";
        WriteScene("Cues", scene);
        Start("Cues");
    }

    template <class T>
    T& Get(std::string_view path) {
        T* component = Object(path).GetComponent<T>();
        EXPECT_TRUE(component) << path;
        if (!component) throw std::runtime_error("no such component");
        return *component;
    }
    Vec3 Position(std::string_view path) { return Object(path).GetTransform().Position(); }
    void Seconds(double seconds) { Frames(int(std::lround(seconds / kFrameSeconds))); }
};

}  // namespace sl::test
