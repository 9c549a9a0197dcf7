/*
 * Keeps a renderer's lightmap index and scale-offset in its own property values and turns the
 * index into a texture through one run-wide list. Set and SetSceneList both end in Bind, so places
 * and list can arrive in either order. LightmappingManager does this on waking: places first, then
 * the list.
 */
#include "world/effects/lightmapping.h"

#include "platform/render/material_list.h"
#include "platform/scene/renderer.h"
#include "platform/scene/run_wide.h"

namespace sl {
namespace {
constexpr std::string_view kLightMap = "_LightMap";
constexpr std::string_view kLightmapIndex = "_LightmapIndex";

RunWide<std::vector<TextureRef>> gSceneLightmaps;

PropertyBlock* ValuesOf(const Renderer& renderer) {
    MaterialList* list = MaterialsOf(renderer);
    return list ? &list->RendererValues() : nullptr;
}
}  // namespace

void Lightmaps::Set(Renderer& renderer, int index, Vec4 scaleOffset) {
    PropertyBlock* values = ValuesOf(renderer);
    if (!values) return;
    values->Set(kLightmapIndex, float(index));
    values->Slot(kLightMap).scaleOffset = scaleOffset;
    Bind(renderer);
}

// The index is stored as a float and cast back here. A renderer with no values, no entry or an
// entry of another type counts as kNone.
int Lightmaps::IndexOf(const Renderer& renderer) {
    const PropertyBlock* values = ValuesOf(renderer);
    const PropertyValue* index = values ? values->Find(kLightmapIndex) : nullptr;
    const float* stored = index ? std::get_if<float>(index) : nullptr;
    return stored ? int(*stored) : kNone;
}

Vec4 Lightmaps::ScaleOffsetOf(const Renderer& renderer) {
    const PropertyBlock* values = ValuesOf(renderer);
    const PropertyValue* map = values ? values->Find(kLightMap) : nullptr;
    const TextureSlot* slot = map ? std::get_if<TextureSlot>(map) : nullptr;
    return slot ? slot->scaleOffset : Vec4(1, 1, 0, 0);
}

void Lightmaps::SetSceneList(std::vector<TextureRef> textures) {
    *gSceneLightmaps = std::move(textures);
    for (Renderer* renderer : Renderer::All()) {
        // An index past the end of the new list is bound too, so that its renderer drops the
        // texture of the former list.
        if (IndexOf(*renderer) != kNone) Bind(*renderer);
    }
}

const std::vector<TextureRef>& Lightmaps::SceneList() {
    return *gSceneLightmaps;
}

// With three textures listed, indexes 0 to 2 bind one, while -1 and 3 bind null.
void Lightmaps::Bind(Renderer& renderer) {
    PropertyBlock* values = ValuesOf(renderer);
    if (!values) return;
    const int index = IndexOf(renderer);
    const bool listed = index >= 0 && std::size_t(index) < gSceneLightmaps->size();
    // An index the list does not hold draws unlit by any map (white), as an unbaked renderer.
    values->Slot(kLightMap).texture = listed ? (*gSceneLightmaps)[std::size_t(index)] : nullptr;
}

void LightMapData::GetInfo() {
    Renderer* renderer = GetComponent<Renderer>();
    m_RendererInfo.renderer = Ref<Renderer>(renderer);
    // Without a renderer the index and scale-offset recorded earlier stay as they are.
    if (!renderer) return;
    m_RendererInfo.lightmapIndex = Lightmaps::IndexOf(*renderer);
    m_RendererInfo.lightmapOffsetScale = Lightmaps::ScaleOffsetOf(*renderer);
}

void LightmappingManager::OnWake() {
    const LightMapDataContainerObject& stored = lighmapDataContainer;
    for (std::size_t i = 0; i < sceneRenderers.size(); ++i) {
        Renderer* renderer = sceneRenderers[i].Get();
        // Short stored arrays leave the renderers past their end alone.
        if (!renderer || i >= stored.lightmapIndexes.size() || i >= stored.lightmapOffsetScales.size())
            continue;
        Lightmaps::Set(*renderer, stored.lightmapIndexes[i], stored.lightmapOffsetScales[i]);
    }
    // The Set calls above bound against whatever list was there before; this binds those renderers
    // again, now to the new textures.
    Lightmaps::SetSceneList(lightMapTexturesFar);
}

}  // namespace sl
