#include "platform/scene/ref.h"

namespace sl {

ObjectTable::Handle ObjectTable::Add(EngineObject* object) {
    if (slots_.empty()) slots_.emplace_back();
    std::uint32_t slot = 0;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[slot].object = object;
    return {slot, slots_[slot].generation};
}

void ObjectTable::Remove(Handle handle) {
    if (handle.slot == 0 || handle.slot >= slots_.size()) return;
    Slot& s = slots_[handle.slot];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(handle.slot);
}

void ObjectTable::Clear() {
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].object) Remove({i, slots_[i].generation});
    }
}

}  // namespace sl
