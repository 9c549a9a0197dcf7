#pragma once
/// Story progress for the whole run; it follows the start-up texts as they arrive.

#include "core/singleton.h"
#include "platform/scene/type_info.h"

namespace sl {

class Story final : public PersistentSingleton<Story> {
public:
    static void Describe(TypeInfo<Story>& type) {}

    /// The start-option labels have arrived.
    bool SettingsReady() const { return settingsReady_; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    bool settingsReady_ = false;
};

}  // namespace sl
