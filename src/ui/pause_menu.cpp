/*
 * Runs the pause screen's labels, focus and cancel key. Waking gathers the texts and the controls
 * once, and the later methods work from those two lists. OnCancel uses the control list to tell
 * the screen's own controls from those of pages opened over it, and EnableControlls uses it to
 * switch them together.
 */
#include "ui/pause_menu.h"

#include <algorithm>

#include "core/files/panel_labels.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "ui/settings_page.h"

namespace sl {

void PauseMenu::OnWake() {
    sound_ = GetComponent<AudioSource>();
    for (Text* text : Object().GetComponentsInChildren<Text>()) texts_.emplace_back(text);
    // Needs the texts gathered above, since it hides and labels what that list holds.
    LoadConfig();
    collectAllInteractables();
}

void PauseMenu::OnEnable() {
    EventSystem* events = EventSystem::Current();
    // Dropped first, so a control focused before the pause does not keep the focus at full speed.
    if (events) events->SetSelected(nullptr);
    // A pause that stopped time (or slow motion) opens on the resume button; at full speed the
    // screen opens with nothing focused.
    SceneObject* resume = ResumeBtn.Get();
    if (events && resume && Time::TimeScale() < kFocusResumeBelowScale) events->SetSelected(resume);
}

void PauseMenu::OnSelect() {
    AudioSource* sound = sound_.Get();
    if (sound && SelectClip) sound->PlayOneShot(SelectClip);
}

void PauseMenu::OnCancel() {
    // Pages opened over the screen (its later children) keep their own way back.
    EventSystem* events = EventSystem::Current();
    SceneObject* focused = events ? events->Selected() : nullptr;
    // With nothing focused this is false, as no control's object is null, and cancel does nothing.
    const bool own =
        std::any_of(allControlls_.begin(), allControlls_.end(),
                    [focused](const Ref<Selectable>& c) { return c && &c->Object() == focused; });
    SceneObject* resume = ResumeBtn.Get();
    Button* button = resume ? resume->GetComponent<Button>() : nullptr;
    if (own && button) button->Press();
}

void PauseMenu::ClosePages() {
    SceneObject& screen = Object();
    // Looks at direct children alone; a page nested deeper is left as it is.
    for (std::size_t i = 0; i < screen.ChildCount(); ++i) {
        SceneObject& child = screen.Child(i);
        if (child.ActiveSelf() && child.GetComponent<SettingsPage>()) child.SetActive(false);
    }
}

void PauseMenu::EnableControlls(bool enable) {
    // Makes the list if this is called before the screen wakes; the call at wake then keeps it.
    collectAllInteractables();
    for (const Ref<Selectable>& control : allControlls_) {
        if (Selectable* s = control.Get()) s->SetInteractable(enable);
    }
}

void PauseMenu::LoadConfig() {
    PanelLabels::Load(Ref<Component>(this), texts_, kFile, kErrorLine, PanelLabels::BadLine::Skip);
}

void PauseMenu::ParseConfig(const std::string& text) {
    // Same bad-line rule as LoadConfig, so text handed in directly is treated like the file's.
    PanelLabels::Apply(texts_, text, PanelLabels::BadLine::Skip);
}

void PauseMenu::collectAllInteractables() {
    // A flag, not a test for an empty list, so a screen without controls is searched just once.
    if (controlsCollected_) return;
    controlsCollected_ = true;
    for (Selectable* control : Object().GetComponentsInChildren<Selectable>())
        allControlls_.emplace_back(control);
}

}  // namespace sl
