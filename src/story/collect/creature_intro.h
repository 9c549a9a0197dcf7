#pragma once
/// A creature's introduction card: puts the per-language picture named after its object on its
/// renderers (as the sprite of a sprite renderer, else as the material's main texture).

#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"

namespace sl {

class Renderer;

class CreatureIntro final : public Component {
public:
    std::vector<Ref<Renderer>> IntroRenderer;
    int TextureWidth = 512;
    int TextureHeight = 512;

    static void Describe(TypeInfo<CreatureIntro>& type) {
        type.Field("IntroRenderer", &CreatureIntro::IntroRenderer)
            .Field("TextureWidth", &CreatureIntro::TextureWidth)
            .Field("TextureHeight", &CreatureIntro::TextureHeight);
    }

    /// Loads the picture and applies it; a missing or undecodable one clears the textures.
    static Routine LoadIntroTexture(Ref<CreatureIntro> self, std::string language);

protected:
    void OnWake() override;

private:
    void Apply();

    TextureRef introTex_;
    bool _sr = false;
};

}  // namespace sl
