#pragma once
/// Finds an object of the running scene by its path, inactive ones included.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace sl::test {

inline SceneObject& AnyObject(Engine& engine, std::string_view path) {
    Scene* scene = engine.Scenes().ActiveScene();
    SceneObject* object = scene ? scene->FindPath(path) : nullptr;
    EXPECT_TRUE(object) << "no object " << path;
    if (!object) throw std::runtime_error("no object " + std::string(path));
    return *object;
}

}  // namespace sl::test
