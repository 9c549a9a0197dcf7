/*
 * Records enabled sprites by sibling index in one shared list and rewrites its whole stored text
 * on an enable, so memory and preferences agree.
 */
#include "level/coin_sprite.h"

#include <algorithm>
#include <string>

#include "platform/math/number_text.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"

namespace sl {

namespace {
constexpr const char* kEnabledKey = "CoinEnabledList";
}  // namespace

std::vector<int>& CoinSprite::sCoinsEnabled() {
    static RunWide<std::vector<int>> enabled;
    return *enabled;
}

void CoinSprite::AddEnabled(int index) {
    std::vector<int>& enabled = sCoinsEnabled();
    if (std::find(enabled.begin(), enabled.end(), index) == enabled.end()) enabled.push_back(index);
    // Without a preference store the list still works in memory.
    if (!HasPrefs()) return;
    std::string text;
    // Indices 3 and 7 become "3,7,", with a comma after the last one too.
    for (int id : enabled) text += FormatInt(id) + ",";
    Prefs().SetString(kEnabledKey, text);
}

void CoinSprite::ClearCoinEnabledList() {
    sCoinsEnabled().clear();
    if (HasPrefs()) Prefs().DeleteKey(kEnabledKey);
}

void CoinSprite::OnEnable() {
    AddEnabled(static_cast<int>(Object().SiblingIndex()));
}

}  // namespace sl
