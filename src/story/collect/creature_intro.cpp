/*
 * Loads one picture file named after the object and puts it on the listed renderers. OnWake picks
 * the sprite or material way and starts LoadIntroTexture on the game manager with the current
 * language; the routine decodes the file into introTex_ and hands over to Apply. An object name
 * that is not plain ends the routine before Apply, so the renderers keep what they had.
 */
#include "story/collect/creature_intro.h"

#include <span>

#include "core/files/localized_text_loader.h"
#include "core/game_manager.h"
#include "platform/render/image.h"
#include "platform/render/material.h"
#include "platform/render/material_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {

void CreatureIntro::OnWake() {
    if (IntroRenderer.empty()) return;
    const Renderer* first = IntroRenderer.front().Get();
    // The first renderer decides for the whole list; Apply reads this flag for the others too.
    _sr = first && dynamic_cast<const SpriteRenderer*>(first) != nullptr;
    if (GameManager* game = GameManager::Instance()) game->Start(LoadIntroTexture(this, game->Language));
}

Routine CreatureIntro::LoadIntroTexture(Ref<CreatureIntro> self, std::string language) {
    if (!self) co_return;
    const std::string& name = self->Object().Name();
    // The object's name becomes a file name.
    if (!LocalizedTextLoader::IsPlainName(name)) {
        log::Error("{}: picture name \"{}\" is not a plain name", self->Object().Path(), name);
        co_return;
    }
    LocalizedTextLoader::Request request;
    request.file = "Objects/" + name + ".png";
    request.perLanguage = true;
    request.language = std::move(language);
    std::optional<std::string> bytes;
    if (const std::optional<LocalizedTextLoader::Paths> paths = LocalizedTextLoader::PathsOf(request)) {
        log::Info("{}", paths->writable.string());
        // The writable copy wins over the shipped one, which is read when the first gives no
        // bytes.
        bytes = ReadFileBytes(paths->writable);
        if (!bytes) bytes = ReadFileBytes(paths->shipped);
    }
    // Cleared before decoding, so a failed load reaches Apply with null instead of an earlier
    // picture.
    self->introTex_ = nullptr;
    if (bytes) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        std::optional<Image> image = Image::Decode(std::span(data, bytes->size()));
        // An undecodable file is no picture, as a missing one.
        if (image && !image->Empty()) {
            auto texture = std::make_shared<Texture2D>(std::move(*image));
            texture->name = name;
            texture->SetWrap(TextureWrap::Clamp);
            self->introTex_ = std::move(texture);
        } else {
            log::Warn("{}: picture {} cannot be decoded", self->Object().Path(), name);
        }
    }
    self->Apply();
}

void CreatureIntro::Apply() {
    for (const Ref<Renderer>& target : IntroRenderer) {
        Renderer* renderer = target.Get();
        if (!renderer) continue;
        // In sprite mode a listed renderer that is no sprite renderer is skipped. Without a
        // picture, sprite renderers too go on to the material step, which sets a null main
        // texture.
        if (_sr && introTex_) {
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) sprite->SetSprite(introTex_);
            continue;
        }
        if (MaterialList* materials = MaterialsOf(*renderer); materials && materials->SharedMaterial()) {
            materials->Material()->SetMainTexture(introTex_);
        }
    }
}

}  // namespace sl
