#pragma once
/// Shows another material on a renderer while enabled, with a texture chosen by the game language
/// or read from a per-language picture file; disabled, the previous material comes back. It starts
/// disabled, so it acts only when something (a level trigger, the hub) enables it.

#include <memory>
#include <string>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/routine.h"

namespace sl {

class Renderer;
template <class T>
class TypeInfo;

class SwitchMaterial : public Component {
public:
    static void Describe(TypeInfo<SwitchMaterial>& type);

    /// The object's own renderer when unset.
    Ref<Renderer> meshRenderer;
    MaterialRef MaterialToSwitch;
    bool RestoreWhenDisabled = true;
    /// Used only when all three are set.
    TextureRef texChinese;
    TextureRef texEnglish;
    TextureRef texChineseTraditional;
    /// A per-language picture "Objects/<texName>.png"; takes precedence over the three textures.
    std::string texName;
    int texWidth = 0;
    int texHeight = 0;

    /// Shows the swapped material, reading the picture first when it is not loaded yet.
    void Show();
    /// The picture read from file, or none.
    const std::shared_ptr<Texture2D>& LoadedTexture() const { return tex_; }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowNow();
    void StartLoad(bool show);
    static Routine LoadTexture(Ref<SwitchMaterial> self, std::string language, bool show);

    MaterialRef materialOrg_;
    std::shared_ptr<Texture2D> tex_;
};

}  // namespace sl
