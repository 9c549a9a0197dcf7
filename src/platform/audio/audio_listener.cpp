/*
 * Keeps the switched-on listeners in run-wide state, in the order they were enabled, so the last
 * entry is the one in use.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <vector>

#include "platform/scene/run_wide.h"

namespace sl {
namespace {

RunWide<std::vector<Ref<AudioListener>>> gListeners;
RunWide<bool> gPaused(false);

}  // namespace

AudioListener* AudioListener::Current() {
    // References whose listener is gone are dropped first, so back() is a live one.
    std::erase_if(*gListeners, [](const Ref<AudioListener>& l) { return !l; });
    return gListeners->empty() ? nullptr : gListeners->back().Get();
}

void AudioListener::SetPause(bool paused) {
    *gPaused = paused;
}

bool AudioListener::Paused() {
    return *gPaused;
}

void AudioListener::OnEnable() {
    gListeners->emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase(*gListeners, Ref<AudioListener>(this));
}

}  // namespace sl
