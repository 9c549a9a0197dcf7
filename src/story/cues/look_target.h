#pragma once
/// One entry of a walker's look timetable: from `time` seconds on, look toward `target`.

#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

struct LookTarget {
    float time = 0;
    Ref<SceneObject> target;

    static void Describe(StructInfo<LookTarget>& info) {
        info.Field("time", &LookTarget::time).Field("target", &LookTarget::target);
    }
};

}  // namespace sl
