/*
 * Keeps the constellation's progress, with each star's active flag as the live state and a stored
 * text as its copy. Waking restores the stars from that text and hides the lines; each step then
 * checks whether the lines may appear. The level manager's save and clear events, and quitting,
 * drive the store. A clear is final for this component: cleared_ blocks later saves and
 * subscriptions.
 */
#include "world/sky/orion_stars.h"

#include "core/files/text_split.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/math/number_text.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/pref_store.h"
#include "platform/storage/prefs.h"
#include "world/sky/orion_star.h"

namespace sl {

namespace {
constexpr const char* kLinkGroupName = "LinkGroup";
}  // namespace

void OrionStars::Describe(TypeInfo<OrionStars>& type) {
    type.Operation("OnLevelPrefsSave", &OrionStars::OnLevelPrefsSave)
        .Operation("OnLevelPrefsClear", &OrionStars::OnLevelPrefsClear);
}

// Keeps the order and any duplicates of the text: "6,x,2,7" gives 6 and 2. A repeated index merely
// lights the same star again.
std::vector<int> OrionStars::ParseLitStars(std::string_view text) {
    std::vector<int> stars;
    for (std::string_view part : SplitText(text, ',')) {
        const std::optional<int> index = ParseInt(part);
        if (index && *index >= 0 && *index < kStarCount) stars.push_back(*index);
    }
    return stars;
}

std::string OrionStars::LitStarsText() const {
    std::string text;
    for (int i = 0; i < kStarCount; ++i) {
        const SceneObject* star = Star(i);
        // The star's own flag counts, so an inactive parent does not make lit stars look unlit.
        if (!star || !star->ActiveSelf()) continue;
        if (!text.empty()) text += ',';
        text += std::to_string(i);
    }
    return text;
}

// Stars are the first seven children in order, so "LinkGroup" must come after them. A negative
// index turns into a huge unsigned value and fails the bound check.
SceneObject* OrionStars::Star(int index) const {
    return std::size_t(index) < Object().ChildCount() ? &Object().Child(std::size_t(index)) : nullptr;
}

void OrionStars::OnWake() {
    RestoreLitStars();
    linkGroup_ = Object().FindChild(kLinkGroupName);
    if (SceneObject* lines = linkGroup_.Get()) lines->SetActive(false);
}

void OrionStars::RestoreLitStars() {
    const GameManager* game = GameManager::Instance();
    if ((game && game->DeletePlayerPrefs) || !HasPrefs() || !Prefs().HasKey(kStarsKey)) return;
    for (int index : ParseLitStars(Prefs().GetString(kStarsKey))) {
        SceneObject* star = Star(index);
        if (!star) continue;
        // Lit without scoring again: the star's start would add its point.
        if (OrionStar* score = star->GetComponent<OrionStar>()) score->SetEnabled(false);
        // Must follow the disabling above, because activation is what lets the star's score
        // component start.
        star->SetActive(true);
    }
}

void OrionStars::OnEnable() {
    if (LevelManager* level = LevelManager::Instance(); level && !cleared_) {
        level->OnPrefsClear.Add(this, &OrionStars::OnLevelPrefsClear);
        level->OnPrefsSave.Add(this, &OrionStars::OnLevelPrefsSave);
    }
}

void OrionStars::OnDisable() {
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnPrefsClear.RemoveAll(*this);
        level->OnPrefsSave.RemoveAll(*this);
    }
}

void OrionStars::OnStep() {
    SceneObject* lines = linkGroup_.Get();
    // Once the lines are shown the star check is skipped, so a star switched off later does not
    // hide them.
    if (!lines || lines->ActiveSelf()) return;
    for (int i = 0; i < kStarCount; ++i) {
        const SceneObject* star = Star(i);
        if (!star || !star->ActiveSelf()) return;
    }
    lines->SetActive(true);
}

void OrionStars::OnLevelPrefsSave() {
    if (cleared_ || !HasPrefs()) return;
    const std::string lit = LitStarsText();
    // With nothing lit the stored text stays as it was, not overwritten by an empty one.
    if (lit.empty()) return;
    Prefs().SetString(kStarsKey, lit);
    Prefs().Save();
}

void OrionStars::OnLevelPrefsClear() {
    if (HasPrefs()) Prefs().DeleteKey(kStarsKey);
    // Set even without a store: it also stops the save at quit and keeps OnEnable from subscribing
    // again.
    cleared_ = true;
    if (LevelManager* level = LevelManager::Instance()) {
        level->OnPrefsClear.RemoveAll(*this);
        level->OnPrefsSave.RemoveAll(*this);
    }
}

}  // namespace sl
