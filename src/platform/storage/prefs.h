#pragma once
/// The running game's preference store, opened by the program at start-up and reached from game code.

namespace sl {

class PrefStore;

/// The open store; throws std::logic_error when the program has opened none.
PrefStore& Prefs();
bool HasPrefs();
/// Makes `store` the one `Prefs()` gives (nullptr: none). The caller keeps ownership.
void SetPrefs(PrefStore* store);

}  // namespace sl
