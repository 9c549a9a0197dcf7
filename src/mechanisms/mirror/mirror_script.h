#pragma once
/// The settings of a planar reflection, on the mirror or an ancestor of its reflection camera.

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace sl {

template <class T>
class TypeInfo;

class MirrorScript : public Component {
public:
    /// Pixel-light limit while the reflection renders.
    int MaximumPerPixelLights = 2;
    /// Width and height of the reflection picture in pixels.
    int TextureSize = 768;
    /// How far the reflection plane is pushed back along the normal, against seams at the surface.
    float ClipPlaneOffset = 0.07f;
    float FarClipPlane = 1000;
    /// Layers drawn in the reflection; layer 4 never is.
    LayerMask ReflectLayers = LayerMask::Everything();
    bool AddFlareLayer = false;
    /// Without a level mirror: the normal is the surface's backward axis (true) or its up axis.
    bool NormalIsForward = true;
    /// 0 takes the viewing camera's.
    float AspectRatio = 0;
    bool MirrorRecursion = false;
    /// Cut the reflection off at the mirror plane with an oblique near plane.
    bool ObliqueProjection = true;

    static void Describe(TypeInfo<MirrorScript>& type);
};

}  // namespace sl
