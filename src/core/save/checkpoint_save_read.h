#pragma once
/// A save point: its save writes the level state to the store. Bound to controls in level data.

#include "platform/scene/component.h"
#include "platform/scene/type_info.h"

namespace sl {

class CheckpointSaveRead final : public Component {
public:
    /// Saves the level state when a level manager exists.
    void Save();
    /// Reading back is the checkpoint menu's; this does nothing.
    void Read() {}

    static void Describe(TypeInfo<CheckpointSaveRead>& type) {
        type.Operation("Save", &CheckpointSaveRead::Save).Operation("Read", &CheckpointSaveRead::Read);
    }
};

}  // namespace sl
