#pragma once
/// Stored lightmap data put back on the level's renderers. The engine bakes no lightmaps: a
/// renderer's lightmap is a "_LightMap" texture with the scale and offset as that slot's, its index
/// kept as "_LightmapIndex", both in the renderer's own values so its materials stay shared; the
/// scene's lightmap list maps indexes to textures. The translucent shaders darken by it.

#include <vector>

#include "platform/math/types.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/renderer.h"
#include "platform/scene/type_info.h"

namespace sl {

/// The scene's lightmap list and each renderer's place in it.
class Lightmaps {
public:
    static constexpr int kNone = -1;

    /// Index `kNone` takes the lightmap away.
    static void Set(Renderer& renderer, int index, Vec4 scaleOffset);
    static int IndexOf(const Renderer& renderer);
    static Vec4 ScaleOffsetOf(const Renderer& renderer);
    /// Replaces the scene's list and points every renderer with an index at its texture.
    static void SetSceneList(std::vector<TextureRef> textures);
    static const std::vector<TextureRef>& SceneList();

private:
    static void Bind(Renderer& renderer);
};

/// One renderer's recorded lightmap.
struct LightmapRendererInfo {
    Ref<Renderer> renderer;
    int lightmapIndex = Lightmaps::kNone;
    Vec4 lightmapOffsetScale{1, 1, 0, 0};

    static void Describe(StructInfo<LightmapRendererInfo>& s) {
        s.Field("renderer", &LightmapRendererInfo::renderer)
            .Field("lightmapIndex", &LightmapRendererInfo::lightmapIndex)
            .Field("lightmapOffsetScale", &LightmapRendererInfo::lightmapOffsetScale);
    }
};

/// Records the lightmap of the renderer on its object (an authoring step).
class LightMapData final : public Component {
public:
    LightmapRendererInfo m_RendererInfo;

    static void Describe(TypeInfo<LightMapData>& type) {
        type.Field("m_RendererInfo", &LightMapData::m_RendererInfo)
            .Operation("GetInfo", &LightMapData::GetInfo);
    }

    void GetInfo();
};

/// Stored lightmap places, entry i for renderer i of the manager's list.
struct LightMapDataContainerObject {
    std::vector<int> lightmapIndexes;
    std::vector<Vec4> lightmapOffsetScales;

    static void Describe(StructInfo<LightMapDataContainerObject>& s) {
        s.Field("lightmapIndexes", &LightMapDataContainerObject::lightmapIndexes)
            .Field("lightmapOffsetScales", &LightMapDataContainerObject::lightmapOffsetScales);
    }
};

/// On waking, gives each listed renderer its stored lightmap place and makes the textures the
/// scene's lightmap list. Renderers past the end of the stored arrays keep what they had.
class LightmappingManager final : public Component {
public:
    std::vector<Ref<Renderer>> sceneRenderers;
    LightMapDataContainerObject lighmapDataContainer;
    std::vector<TextureRef> lightMapTexturesFar;

    static void Describe(TypeInfo<LightmappingManager>& type) {
        type.Field("sceneRenderers", &LightmappingManager::sceneRenderers)
            .Field("lighmapDataContainer", &LightmappingManager::lighmapDataContainer)
            .Field("lightMapTexturesFar", &LightmappingManager::lightMapTexturesFar);
    }

private:
    void OnWake() override;
};

}  // namespace sl
