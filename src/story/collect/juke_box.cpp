/*
 * Opens and closes the clip list at a music box and plays clips on the level's background source.
 * The trigger methods switch the tip object, and its active state doubles as the record that E may
 * open the list; OnStep and TakesOpenKeyPress both read it. OpenUI passes this box to the panel
 * with the "Open" message, and the panel calls Play on it for the clips being tried.
 */
#include "story/collect/juke_box.h"

#include <glm/geometric.hpp>

#include "level/walker_contact.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/scene/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"

namespace sl {

namespace {
constexpr std::string_view kMusicFolder = "Music/";
}  // namespace

AudioSource* JukeBox::BackgroundMusic() {
    SceneObject* music = Engine::Current().FindWithTag("BgSound");
    return music ? music->GetComponent<AudioSource>() : nullptr;
}

std::string_view JukeBox::ClipName(const AudioClip& clip) {
    std::string_view name = clip.Name();
    const std::size_t slash = name.rfind('/');
    // Without a slash the whole name is returned. The view points into the clip's name, so it must
    // not outlive that.
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool JukeBox::TakesOpenKeyPress() {
    if (!Input::GetKeyDown(kOpenKey)) return false;
    for (const JukeBox* box : Engine::Current().FindObjectsOfType<JukeBox>()) {
        const SceneObject* tip = box->openTips.Get();
        if (box->IsActiveAndEnabled() && (box->_opened || (tip && tip->ActiveSelf()))) return true;
    }
    return false;
}

bool JukeBox::Offers(std::string_view clipname) const {
    for (const AudioClip& own : audios) {
        if (ClipName(own) == clipname) return true;
    }
    return false;
}

void JukeBox::Describe(TypeInfo<JukeBox>& type) {
    type.Field("audios", &JukeBox::audios)
        .Field("ui", &JukeBox::ui)
        .Field("openDirection", &JukeBox::openDirection)
        .Field("openTips", &JukeBox::openTips)
        .Operation("OpenUI", &JukeBox::OpenUI)
        .Operation("Play", &JukeBox::Play);
}

void JukeBox::OnWake() {
    // A panel set in the level data comes before the one tagged "JukeBox".
    _ui = ui ? ui : Ref<SceneObject>(Engine::Current().FindWithTag("JukeBox"));
    if (SceneObject* panel = _ui.Get()) panel->SetActive(false);
    if (SceneObject* tip = openTips.Get()) tip->SetActive(false);
    _bgSoundSource = BackgroundMusic();
}

bool JukeBox::FromPlayer(const Collider& other) const {
    const SceneObject* parent = other.Object().Parent();
    // A collider without a parent is not turned away here; the walker check below still decides.
    if (parent && !parent->CompareTag("Player")) return false;
    return WalkerCharacter(other) != nullptr;
}

void JukeBox::OnTriggerEnter(Collider& other) {
    const Camera* camera = Camera::Main();
    // Tested on entry only: turning the camera inside the volume neither shows nor hides the tip.
    // For unit vectors 0.9 allows about 26 degrees off the opening direction.
    if (!camera || glm::dot(camera->GetTransform().Forward(), openDirection) < kViewDot) return;
    if (SceneObject* tip = openTips.Get(); tip && FromPlayer(other)) tip->SetActive(true);
}

void JukeBox::OnTriggerExit(Collider& other) {
    // The camera is not asked here, so leaving hides the tip from whatever angle.
    if (SceneObject* tip = openTips.Get(); tip && FromPlayer(other)) tip->SetActive(false);
}

void JukeBox::OnStep() {
    const SceneObject* tip = openTips.Get();
    const bool pressed = Input::GetKeyDown(kOpenKey);
    if (tip && tip->ActiveSelf() && !_opened && pressed) {
        OpenUI(true);
    } else if (_opened && pressed) {
        OpenUI(false);
    }
}

void JukeBox::OpenUI(bool open) {
    if (open == _opened) return;
    if (SceneObject* panel = _ui.Get()) {
        if (open) {
            panel->SetActive(true);
            panel->SendMessage("Open", this);
        } else {
            panel->SendMessage("Close");
        }
    }
    // Set even without a panel, so the next E counts as closing.
    _opened = open;
}

void JukeBox::Play(const std::string& clipname) {
    AudioSource* source = _bgSoundSource.Get();
    if (!source) return;
    AudioClip clip;
    // The box's own clips come first. A name not among them, such as "Calm", is looked up as
    // "Music/Calm"; if that is empty too, the current music plays on.
    for (const AudioClip& own : audios) {
        if (ClipName(own) == clipname) {
            clip = own;
            break;
        }
    }
    if (clip.Empty()) {
        if (AudioSystem* audio = Engine::Current().System<AudioSystem>()) {
            clip = audio->Clips().Get(std::string(kMusicFolder) + clipname);
        }
    }
    if (clip.Empty()) return;
    source->Stop();
    source->SetClip(clip);
    // The new clip starts from its beginning, not from the position the old one had reached.
    source->SetTime(0);
    source->Play();
    // The panel reads this through Current() when it stores the name of the bought clip.
    _currPlayed = clip;
}

}  // namespace sl
