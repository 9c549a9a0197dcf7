#pragma once
/// Strips a copied object down to its colliders: the "Models" and "Logics" branches below it go
/// at once when it is enabled.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

class AttachColliderComponent final : public Component {
public:
    static constexpr std::string_view kModels = "Models";
    static constexpr std::string_view kLogics = "Logics";

    bool DestroyLogics = true;
    bool DestroyModels = true;

    static void Describe(TypeInfo<AttachColliderComponent>& type) {
        type.Field("DestroyLogics", &AttachColliderComponent::DestroyLogics)
            .Field("DestroyModels", &AttachColliderComponent::DestroyModels);
    }

private:
    void OnEnable() override;
    /// Removes the named branches under `node`, visiting each child once.
    void Strip(SceneObject& node);
};

}  // namespace sl
