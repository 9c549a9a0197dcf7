/*
 * Puts MaterialToSwitch on a renderer when enabled or asked through Show, and can put the former
 * material back when disabled. The texture is either read from a picture file named by texName or
 * picked from three ready ones by language. OnWake prepares it and then disables the component, so
 * the swap waits for a later enabling or Show. While a named picture is not loaded, Show starts
 * LoadTexture, which does the swap itself after setting the texture; if loading fails, the
 * renderer keeps its material.
 */
#include "level/switch_material.h"

#include <span>

#include "core/files/localized_text_loader.h"
#include "core/game_manager.h"
#include "platform/render/image.h"
#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_info.h"
#include "platform/storage/files.h"
#include "platform/storage/log.h"

namespace sl {

void SwitchMaterial::Describe(TypeInfo<SwitchMaterial>& type) {
    type.Field("meshRenderer", &SwitchMaterial::meshRenderer)
        .Field("MaterialToSwitch", &SwitchMaterial::MaterialToSwitch)
        .Field("RestoreWhenDisabled", &SwitchMaterial::RestoreWhenDisabled)
        .Field("texChinese", &SwitchMaterial::texChinese)
        .Field("texEnglish", &SwitchMaterial::texEnglish)
        .Field("texChineseTraditional", &SwitchMaterial::texChineseTraditional)
        .Field("texName", &SwitchMaterial::texName)
        .Field("texWidth", &SwitchMaterial::texWidth)
        .Field("texHeight", &SwitchMaterial::texHeight)
        .Operation("Show", &SwitchMaterial::Show);
}

void SwitchMaterial::OnWake() {
    if (!meshRenderer) meshRenderer = GetComponent<Renderer>();
    if (!texName.empty() && !tex_) {
        StartLoad(false);
    } else if (texChinese && texEnglish && texChineseTraditional && MaterialToSwitch) {
        // English serves any other language and a missing game manager. The texture is set on the
        // material itself, so whatever shares that material shows it too.
        const GameManager* game = GameManager::Instance();
        const std::string language = game ? game->Language : std::string();
        TextureRef chosen = texEnglish;
        if (language == "ChineseSimplified") chosen = texChinese;
        if (language == "ChineseTraditional") chosen = texChineseTraditional;
        MaterialToSwitch->SetMainTexture(chosen);
    }
    SetEnabled(false);
}

void SwitchMaterial::OnEnable() {
    Show();
}

void SwitchMaterial::OnDisable() {
    Renderer* renderer = meshRenderer.Get();
    // materialOrg_ is empty until ShowNow has swapped, so disabling before that, as OnWake does,
    // restores nothing.
    if (!RestoreWhenDisabled || !renderer || !materialOrg_) return;
    if (MaterialList* materials = MaterialsOf(*renderer)) materials->SetSharedMaterial(materialOrg_);
}

void SwitchMaterial::Show() {
    if (texName.empty() || tex_) {
        ShowNow();
    } else {
        StartLoad(true);
    }
}

void SwitchMaterial::ShowNow() {
    Renderer* renderer = meshRenderer.Get();
    MaterialList* materials = renderer ? MaterialsOf(*renderer) : nullptr;
    // A repeated call must stop here: it would store MaterialToSwitch as the original, and
    // OnDisable would then have nothing else to go back to.
    if (!materials || materials->SharedMaterial() == MaterialToSwitch) return;
    materialOrg_ = materials->SharedMaterial();
    materials->SetSharedMaterial(MaterialToSwitch);
}

void SwitchMaterial::StartLoad(bool show) {
    GameManager* game = GameManager::Instance();
    if (!game) {
        log::Warn("{}: no game manager to read the picture {}", Object().Path(), texName);
        return;
    }
    game->Start(LoadTexture(Ref<SwitchMaterial>(this), game->Language, show));
}

Routine SwitchMaterial::LoadTexture(Ref<SwitchMaterial> self, std::string language, bool show) {
    if (!self) co_return;
    // The name comes from level data and becomes a file name.
    if (!LocalizedTextLoader::IsPlainName(self->texName)) {
        log::Error("{}: picture name \"{}\" is not a plain name", self->Object().Path(), self->texName);
        co_return;
    }
    LocalizedTextLoader::Request request;
    request.file = "Objects/" + self->texName + ".png";
    request.perLanguage = true;
    request.language = std::move(language);
    const std::optional<LocalizedTextLoader::Paths> paths = LocalizedTextLoader::PathsOf(request);
    if (!paths) co_return;
    log::Info("{}", paths->writable.string());
    // The writable copy wins; the shipped one is read only if that cannot be read. For texName
    // "door" both paths are made from "Objects/door.png" and the language.
    std::optional<std::string> bytes = ReadFileBytes(paths->writable);
    if (!bytes) {
        log::Info("{}", paths->shipped.string());
        bytes = ReadFileBytes(paths->shipped);
    }
    if (!bytes) co_return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
    std::optional<Image> image = Image::Decode(std::span(data, bytes->size()));
    if (!image || image->Empty()) {
        // An undecodable file is no picture: the material keeps its texture.
        log::Warn("{}: picture {} cannot be decoded", self->Object().Path(), self->texName);
        co_return;
    }
    // OnWake and Show can each start a load of the same picture. The first to get here stores its
    // texture; a later one drops its own image, uses the stored texture and still swaps if Show
    // started it.
    if (!self->tex_) {
        self->tex_ = std::make_shared<Texture2D>(std::move(*image));
        self->tex_->name = self->texName;
        self->tex_->SetWrap(TextureWrap::Clamp);
    }
    log::Info("SwitchMaterial::LoadTexture>+++++++ Done! +++++++ {} {}", self->tex_->Width(),
              self->tex_->Height());
    if (self->MaterialToSwitch) self->MaterialToSwitch->SetMainTexture(self->tex_);
    if (show) self->ShowNow();
}

}  // namespace sl
