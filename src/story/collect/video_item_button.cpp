/*
 * Ties one slot of the video panel to a video in the player's pack: hovering fills and opens a
 * description box, a click asks the video to play, and each step updates whether the button can be
 * pressed. The slot finds its video by its own sibling index, so panel order and pack order must
 * match. Panel, description, text and pack references are held once for all slots and looked up
 * again when the panel or the pack has gone.
 */
#include "story/collect/video_item_button.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/scene/engine.h"
#include "platform/scene/run_wide.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "story/collect/video_item.h"
#include "story/collect/video_pack.h"

namespace sl {

namespace {
/// What every slot shares, looked up again once gone (after a scene change).
struct SharedPanel {
    Ref<SceneObject> panel;
    Ref<SceneObject> desc;
    Ref<Text> text;
    Ref<VideoPack> pack;
};

SharedPanel& Shared() {
    static RunWide<SharedPanel> shared;
    return *shared;
}

void LookUpSharedPanel() {
    SharedPanel& shared = Shared();
    // The panel alone decides whether to search again; description and text are renewed along with
    // it. Slots waking later return here, so they cannot close a box that is already open.
    if (shared.panel) return;
    SceneObject* holder = Engine::Current().FindWithTag("VideoPackUIPanel");
    SceneObject* panel = holder ? holder->FindChild("ItemPanel") : nullptr;
    if (!panel) return;
    shared.panel = panel;
    SceneObject* desc = panel->FindChild("ItemDesc");
    shared.desc = desc;
    SceneObject* text = desc ? desc->FindChild("Text") : nullptr;
    shared.text = text ? text->GetComponent<Text>() : nullptr;
    if (desc) desc->SetActive(false);
}

VideoPack* SharedPack() {
    SharedPanel& shared = Shared();
    if (!shared.pack) {
        SceneObject* player = Engine::Current().FindWithTag("Player");
        shared.pack = player ? player->GetComponent<VideoPack>() : nullptr;
    }
    return shared.pack.Get();
}

void PlayOnce(AudioSource* source, const AudioClip& clip) {
    if (source && clip) source->PlayOneShot(clip);
}
}  // namespace

void VideoItemButton::OnWake() {
    LookUpSharedPanel();
    button_ = GetComponent<Button>();
    if (Button* button = button_.Get()) button->OnClick.listeners.Add(this, &VideoItemButton::OnClick);
    audioSource_ = GetComponent<AudioSource>();
}

VideoItem* VideoItemButton::SlotItem() const {
    VideoPack* pack = SharedPack();
    // The first slot maps to item 0; a slot past the end of the list gets null, which callers must
    // check.
    return pack ? pack->GetItem(int(Object().SiblingIndex())) : nullptr;
}

void VideoItemButton::OnPointerEnter(PointerEvent&) {
    SharedPanel& shared = Shared();
    SceneObject* desc = shared.desc.Get();
    Text* text = shared.text.Get();
    if (!desc || !text || !SharedPack()) return;
    desc->SetActive(true);
    if (const VideoItem* item = SlotItem()) {
        text->SetText(item->Desc + std::string(item->CanPlay() ? kPlayableHint : kMissingHint));
    }
    PlayOnce(audioSource_.Get(), AudioEnter);
}

void VideoItemButton::OnPointerExit(PointerEvent&) {
    if (SceneObject* desc = Shared().desc.Get()) desc->SetActive(false);
}

void VideoItemButton::OnClick() {
    if (!SharedPack()) return;
    PlayOnce(audioSource_.Get(), AudioClick);
    // Play itself refuses a video with missing parts or while another runs, so the result can be
    // ignored here.
    if (VideoItem* item = SlotItem()) item->Play();
}

void VideoItemButton::OnStep() {
    Button* button = button_.Get();
    const VideoItem* item = button ? SlotItem() : nullptr;
    // A slot without a video keeps its last button state.
    if (item) button->SetInteractable(item->CanPlay());
}

}  // namespace sl
