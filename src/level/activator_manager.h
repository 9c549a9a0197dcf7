#pragma once
/// Switches a list of objects (or named components on them) on or off, each when the list wakes
/// or once its own delay of game time has passed since then.

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace sl {

class SceneObject;
template <class T>
class StructInfo;
template <class T>
class TypeInfo;

class ActivatorManager : public Component {
public:
    struct GoActivate {
        static void Describe(StructInfo<GoActivate>& info);

        Ref<SceneObject> gameObject;
        /// Type names of components switched in place of the object's activity.
        std::vector<std::string> components;
        /// Seconds of game time; negative acts at wake.
        float delay = -1.0f;
        bool activate = true;
        bool processed = false;
    };

    static void Describe(TypeInfo<ActivatorManager>& type);

    std::vector<GoActivate> gameObjects;

protected:
    void OnWake() override;
    void OnStep() override;

private:
    static void Apply(const GoActivate& entry);

    float time_ = 0.0f;
};

}  // namespace sl
