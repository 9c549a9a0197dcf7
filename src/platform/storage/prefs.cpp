/*
 * Keeps one plain pointer to the caller's store, which must be cleared with SetPrefs(nullptr)
 * before that store is destroyed.
 */
#include "platform/storage/prefs.h"

#include <stdexcept>

namespace sl {
namespace {
PrefStore* gPrefs = nullptr;
}  // namespace

PrefStore& Prefs() {
    if (!gPrefs) throw std::logic_error("no preference store is open");
    return *gPrefs;
}

bool HasPrefs() {
    return gPrefs != nullptr;
}

void SetPrefs(PrefStore* store) {
    gPrefs = store;
}

}  // namespace sl
