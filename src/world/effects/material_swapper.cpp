/*
 * Swaps the shared material of the renderer under a touched or killed body, enables a named
 * component there, and may undo both after a delay. Trigger and kill calls meet in SwapMaterial,
 * which records target, renderer and former material; RestoreLater reads these after its wait and
 * clears them once it has restored.
 */
#include "world/effects/material_swapper.h"

#include "level/walker_contact.h"
#include "platform/physics/collider.h"
#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"

namespace sl {
namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

void MaterialSwapper::OnWake() {
    const Collider* own = GetComponent<Collider>();
    isTrigger_ = own && own->IsTrigger();
}

void MaterialSwapper::OnTriggerEnter(Collider& other) {
    if (!isTrigger_) return;
    const SceneObject& object = other.Object();
    if (object.CompareTag(kPlayerTag)) {
        SwapMaterial(other, false);
    } else if (OnWalkerProxyLayer(other) && object.Parent() && object.Parent()->CompareTag(kPlayerTag)) {
        SwapMaterial(other, true);
    }
}

void MaterialSwapper::OnKillOnTouch(Ref<Collider> collider) {
    if (collider) SwapMaterial(*collider, false);
}

void MaterialSwapper::SwapMaterial(Collider& collider, bool parent) {
    SceneObject* target = parent ? collider.Object().Parent() : &collider.Object();
    Renderer* renderer = target ? target->GetComponentInChildren<Renderer>() : nullptr;
    if (!renderer || !material) return;
    MaterialList* list = MaterialsMadeFor(*renderer);
    // A body already wearing the material is left out, so a repeated touch neither records the
    // swapped material as the previous one nor starts another restore.
    if (!list || list->SharedMaterial() == material) return;
    target_ = Ref<SceneObject>(target);
    renderer_ = Ref<Renderer>(renderer);
    previous_ = list->SharedMaterial();
    list->SetSharedMaterial(material);
    if (Component* script = NamedComponent()) script->SetEnabled(true);
    // A delay of 0 still restores, through the routine; a negative one starts none.
    if (restoreDelay >= 0) Start(RestoreLater());
}

Component* MaterialSwapper::NamedComponent() const {
    SceneObject* target = target_.Get();
    if (!target || scriptToEnable.empty()) return nullptr;
    for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& component = target->ComponentAt(i);
        if (component.IsAlive() && component.Type().Name() == scriptToEnable) return &component;
    }
    return nullptr;
}

Routine MaterialSwapper::RestoreLater() {
    co_await Seconds(restoreDelay);
    Renderer* renderer = renderer_.Get();
    MaterialList* list = renderer ? MaterialsOf(*renderer) : nullptr;
    if (!target_ || !list || !previous_) co_return;
    list->SetSharedMaterial(previous_);
    // NamedComponent searches the object in target_, so this has to come before target_ is
    // cleared.
    if (Component* script = NamedComponent()) script->SetEnabled(false);
    target_ = {};
    renderer_ = {};
    previous_.reset();
}

}  // namespace sl
