/*
 * Keeps a run-wide list of enabled lights, in the order they were enabled; the list does not own
 * them.
 */
#include "platform/render/light.h"

#include <algorithm>

#include "platform/scene/run_wide.h"

namespace sl {
namespace {

RunWide<std::vector<Light*>> gLights;

}  // namespace

const std::vector<Light*>& Light::AllLights() {
    return *gLights;
}

void Light::OnEnable() {
    gLights->push_back(this);
}

void Light::OnDisable() {
    std::erase(*gLights, this);
}

}  // namespace sl
