#pragma once
/// A level of the shipped player with the shipped creature templates, and helpers to find the
/// creatures a test places.

#include <string>
#include <string_view>

#include "level/shipped_player_level.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "player/quillo_controller.h"

namespace sl::test {

class CreaturesLevel : public ShippedPlayerLevel {
protected:
    CreaturesLevel()
        : ShippedPlayerLevel(
              {"Walker", "WalkerRandom", "Dog", "DogFood", "DogArea", "DogLickingBound", "Bird", "CameraRig"},
              {"Audio/Music", "Textures"}) {}

    /// Starts a level of the shipped player at `startX` with `objects` besides, seen through the
    /// shipped camera rig, whose view volume is what lets the projection act.
    void Begin(std::string_view objects, float startX = 0) {
        std::string scene = ShippedPlayerScene(objects, startX);
        const std::string plain = R"("name": "Main Camera", "tag": "MainCamera",)";
        const std::size_t at = scene.find(plain);
        ASSERT_NE(at, std::string::npos);
        scene.replace(at, plain.size(), R"("name": "Main Camera", "template": "CameraRig",)");
        WriteScene("Level_1", scene);
        StartAndLand();
    }

    template <class T>
    T& Get(std::string_view path) {
        T* component = Object(path).GetComponent<T>();
        EXPECT_TRUE(component) << path;
        if (!component) throw std::runtime_error("no such component");
        return *component;
    }
    /// The object `name`, also once its controller has added its number to the name (the
    /// proxies made for it carry that name too).
    SceneObject& Named(std::string_view name) {
        if (SceneObject* exact = GetEngine().Find(name)) return *exact;
        const std::string numbered = std::string(name) + "_";
        for (QuilloController* controller : GetEngine().FindObjectsOfType<QuilloController>()) {
            SceneObject& object = controller->Object();
            if (object.Name().starts_with(numbered)) return object;
        }
        ADD_FAILURE() << "no object " << name;
        throw std::runtime_error("no such object");
    }
    template <class T>
    T& Walker(std::string_view name) {
        return *Named(name).GetComponent<T>();
    }
    Vec3 At(std::string_view name) { return Named(name).GetTransform().Position(); }
};

}  // namespace sl::test
