#pragma once
/// A running engine with the animation system and an empty scene, and short ways to make clips.

#include <gtest/gtest.h>

#include <string>

#include "platform/animation/animation_system.h"
#include "platform/animation/animation_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/type_info.h"

namespace sl::test {

class AnimationTest : public testing::Test {
protected:
    AnimationTest() { RegisterAnimationTypes(TypeRegistry::Get()); }

    AnimationLibrary& Library() { return system.Library(); }
    /// A clip whose only track takes `property` of `path` straight from `from` to `to` in `length` s.
    ClipRef Ramp(const std::string& name, const std::string& path, const std::string& property,
                 const std::string& from, const std::string& to, float length = 1, bool loop = false) {
        return Library().AddClipText(name, R"({"loop": )" + std::string(loop ? "true" : "false") +
                                               R"(, "tracks": [{"path": ")" + path + R"(", "property": ")" +
                                               property + R"(", "keys": [[0, )" + from + "], [" +
                                               std::to_string(length) + ", " + to + "]]}]}");
    }
    void Frames(int count, double delta) {
        for (int i = 0; i < count; ++i) engine.RunFrame(delta);
    }
    SceneObject& Object(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name);
        if (parent) o.SetParent(parent, false);
        return o;
    }

    Engine engine;
    Scene& scene = engine.Scenes().CreateScene("Test");
    AnimationSystem& system = engine.AddSystem<AnimationSystem>();
};

}  // namespace sl::test
