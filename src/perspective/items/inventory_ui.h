#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/singleton.h"
#include "platform/scene/routine.h"
#include "platform/scene/type_info.h"

namespace sl {

/// The item texts of the run's language ("InventoryUI.txt" of the language's UI texts), read once
/// when the instance wakes.
class InventoryUI final : public PersistentSingleton<InventoryUI> {
public:
    static constexpr std::string_view kFileName = "InventoryUI.txt";

    static void Describe(TypeInfo<InventoryUI>& type) {}

    /// None when the texts are not loaded or the key is missing.
    std::optional<std::string> GetInfo(std::string_view key) const;
    bool Loaded() const { return dict_.has_value(); }

    /// Lines of key ":" text; a line without ":" is skipped and text after a second ":" dropped.
    static std::map<std::string, std::string, std::less<>> Parse(std::string_view text);

private:
    void OnWake() override;
    static Routine LoadConfig(Ref<InventoryUI> self);

    std::optional<std::map<std::string, std::string, std::less<>>> dict_;
};

}  // namespace sl
