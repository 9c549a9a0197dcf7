#pragma once
/// Gives a player body that touches it (or that it kills) another material, and optionally
/// enables a named component on that body, for a while or for good.

#include <string>

#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/renderer.h"
#include "platform/scene/type_info.h"

namespace sl {

class SceneObject;

class MaterialSwapper final : public Component {
public:
    static constexpr float kNeverRestore = -1;

    MaterialRef material;
    /// Type name of a component to enable on the touched body; empty for none.
    std::string scriptToEnable;
    /// Seconds of game time before the body's own material comes back; below 0 never.
    float restoreDelay = kNeverRestore;

    static void Describe(TypeInfo<MaterialSwapper>& type) {
        type.Field("material", &MaterialSwapper::material)
            .Field("scriptToEnable", &MaterialSwapper::scriptToEnable)
            .Field("restoreDelay", &MaterialSwapper::restoreDelay)
            .Operation("OnKillOnTouch", &MaterialSwapper::OnKillOnTouch);
    }

    /// Swaps the material of the collider's object, or of its parent when `parent`.
    void SwapMaterial(Collider& collider, bool parent);
    /// A controller this object killed names the collider it touched.
    void OnKillOnTouch(Ref<Collider> collider);

private:
    void OnWake() override;
    void OnTriggerEnter(Collider& other) override;

    Routine RestoreLater();
    /// The component of `scriptToEnable`'s type on the target, else none.
    Component* NamedComponent() const;

    Ref<SceneObject> target_;
    Ref<Renderer> renderer_;
    MaterialRef previous_;
    bool isTrigger_ = false;
};

}  // namespace sl
