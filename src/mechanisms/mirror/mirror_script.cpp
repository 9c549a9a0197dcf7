/*
 * Binds each reflection setting to the name it is described under and has no logic of its own.
 */
#include "mechanisms/mirror/mirror_script.h"

#include "platform/scene/type_info.h"

namespace sl {

void MirrorScript::Describe(TypeInfo<MirrorScript>& type) {
    // The strings stand apart from the members: renaming a member leaves its described name as it
    // was.
    type.Field("MaximumPerPixelLights", &MirrorScript::MaximumPerPixelLights)
        .Field("TextureSize", &MirrorScript::TextureSize)
        .Field("ClipPlaneOffset", &MirrorScript::ClipPlaneOffset)
        .Field("FarClipPlane", &MirrorScript::FarClipPlane)
        .Field("ReflectLayers", &MirrorScript::ReflectLayers)
        .Field("AddFlareLayer", &MirrorScript::AddFlareLayer)
        .Field("NormalIsForward", &MirrorScript::NormalIsForward)
        .Field("AspectRatio", &MirrorScript::AspectRatio)
        .Field("MirrorRecursion", &MirrorScript::MirrorRecursion)
        .Field("ObliqueProjection", &MirrorScript::ObliqueProjection);
}

}  // namespace sl
