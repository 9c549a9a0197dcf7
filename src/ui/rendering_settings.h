#pragma once
/// The scene's rendering settings; level zones switch the children of its scene details' first
/// two groups, one child per zone.

#include "core/singleton.h"
#include "platform/scene/type_info.h"

namespace sl {

class RenderingSettings final : public Singleton<RenderingSettings> {
public:
    Ref<SceneObject> SceneDetails;

    static void Describe(TypeInfo<RenderingSettings>& type) {
        type.Field("SceneDetails", &RenderingSettings::SceneDetails);
    }
};

}  // namespace sl
