/*
 * Finds the player once, keeps weak-looking state to a list of renderers and the light ports, and
 * rebuilds the surrounding box from the shown renderers on each request. Callers run Find first,
 * then Corners, and can pass rays towards those corners to AllRaysHit.
 */
#include "mechanisms/light/character_bounds.h"

#include "mechanisms/light/character_light_ports.h"
#include "platform/math/bounds.h"
#include "platform/math/ray.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/raycast_hit.h"
#include "platform/scene/engine.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"

namespace sl {

namespace {
constexpr std::string_view kPlayerTag = "Player";
}  // namespace

bool CharacterBounds::Find() {
    if (found_) return true;
    SceneObject* player = Engine::Current().FindWithTag(kPlayerTag);
    if (!player) return false;
    // Set even when the player has no ports component, so Ports can stay null after a successful
    // Find.
    found_ = true;
    // Only what shows: hidden helmets and port cubes would stretch the box above the head.
    for (Renderer* renderer : player->GetComponentsInChildren<Renderer>()) renderers_.emplace_back(renderer);
    ports_ = player->GetComponent<CharacterLightPorts>();
    return true;
}

bool CharacterBounds::Corners(std::array<Vec3, 8>& corners) const {
    Bounds box;
    bool any = false;
    for (const Ref<Renderer>& ref : renderers_) {
        const Renderer* renderer = ref.Get();
        if (!renderer || !renderer->IsActiveAndEnabled()) continue;
        box.Encapsulate(renderer->Bounds());
        any = true;
    }
    if (!any) return false;
    const Vec3 low = box.Min();
    const Vec3 high = box.Max();
    for (int i = 0; i < 8; ++i) {
        // The low three bits of i pick high or low for x, y and z: i = 5 is binary 101 and gives
        // high x, low y, high z.
        corners[std::size_t(i)] =
            Vec3((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
    }
    return true;
}

// One miss is enough to answer false. The box is convex, so when rays from one eye outside it to
// all eight corners hit, the directions between them hit as well.
bool AllRaysHit(const BoxCollider& box, const std::array<Vec3, 8>& origins,
                const std::array<Vec3, 8>& directions, float length) {
    for (std::size_t i = 0; i < origins.size(); ++i) {
        RaycastHit hit;
        if (!box.Raycast(Ray(origins[i], directions[i]), hit, length)) return false;
    }
    return true;
}

}  // namespace sl
