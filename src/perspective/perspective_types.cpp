/*
 * Enters the perspective component types in the registry it is handed, one Add call per type,
 * together with the name the type goes by there. The function keeps no state and makes no choices,
 * so the list of calls alone decides what is registered. A further component needs a call here and
 * the header that defines its class.
 */
#include "perspective/perspective_types.h"

#include "perspective/anamorph_object.h"
#include "perspective/camera/camera_modes.h"
#include "perspective/camera/camera_occlusion.h"
#include "perspective/camera/camera_scripted_turns.h"
#include "perspective/camera/camera_zones.h"
#include "perspective/camera/follow_target.h"
#include "perspective/camera/touch_orbit.h"
#include "perspective/culling_camera.h"
#include "perspective/items/camera_pickups.h"
#include "perspective/items/inventory.h"
#include "perspective/items/inventory_item_button.h"
#include "perspective/items/inventory_ui.h"
#include "perspective/occlusion_hidden.h"
#include "perspective/pseudo_perspective.h"
#include "perspective/pseudo_perspective_renderer.h"
#include "perspective/pseudo_perspective_v2.h"
#include "perspective/shape_scale_modifier.h"
#include "platform/scene/type_info.h"

namespace sl {

// Add takes the class itself as a template argument, which is why the headers of the named classes
// are included here. The function's own header gets by with a forward declaration of the registry,
// so callers do not depend on the component headers.
void RegisterPerspectiveTypes(TypeRegistry& registry) {
    // The name is a plain literal that the compiler does not compare with the class. Renaming a
    // class leaves its string as it was, and a mistyped string still compiles.
    registry.Add<PseudoPerspective>("PseudoPerspective");
    registry.Add<CullingCamera>("CullingCamera");
    registry.Add<PseudoPerspectiveRenderer>("PseudoPerspectiveRenderer");
    registry.Add<OcclusionHidden>("OcclusionHidden");
    registry.Add<PseudoPerspective_V2>("PseudoPerspective_V2");
    registry.Add<ShapeScaleModifier>("ShapeScaleModifier");
    registry.Add<AnamorphObject>("AnamorphObject");
    // Several classes share a header, so there are fewer includes than calls; a class without a
    // header of its own name still needs its own entry.
    registry.Add<AnamorphTarget>("AnamorphTarget");
    registry.Add<FollowTarget>("FollowTarget");
    registry.Add<FollowCamera>("FollowCamera");
    registry.Add<TouchOrbit>("TouchOrbit");
    registry.Add<EnableTouchOrbit>("EnableTouchOrbit");
    registry.Add<MouseOrbit>("MouseOrbit");
    registry.Add<TouchOrbitSpeed>("TouchOrbitSpeed");
    registry.Add<OrbitForbidContinuity>("OrbitForbidContinuity");
    registry.Add<CameraAutoRotation>("CameraAutoRotation");
    registry.Add<CameraRotateTo>("CameraRotateTo");
    registry.Add<CameraDoubleRotate>("CameraDoubleRotate");
    registry.Add<CameraCullingDistance>("CameraCullingDistance");
    registry.Add<CameraFarPlane>("CameraFarPlane");
    registry.Add<CameraFollowDelay>("CameraFollowDelay");
    registry.Add<CameraOffset>("CameraOffset");
    registry.Add<CameraCullingMask>("CameraCullingMask");
    registry.Add<CameraModeSwitch>("CameraModeSwitch");
    registry.Add<PerspectiveSwitch>("PerspectiveSwitch");
    registry.Add<OrthoCamera>("OrthoCamera");
    registry.Add<SpecialCamera>("SpecialCamera");
    registry.Add<Perspective2DSortMode>("Perspective2DSortMode");
    registry.Add<SceneCameraControl>("SceneCameraControl");
    registry.Add<CameraOcclusionHandler>("CameraOcclusionHandler");
    registry.Add<CameraOcclusionActivator>("CameraOcclusionActivator");
    registry.Add<Inventory>("Inventory");
    registry.Add<InventoryUI>("InventoryUI");
    registry.Add<InventoryItemButton>("InventoryItemButton");
    registry.Add<ItemArrowButton>("ItemArrowButton");
    registry.Add<RemoveInventoryItem>("RemoveInventoryItem");
    registry.Add<DestroyItem>("DestroyItem");
    registry.Add<PerspectiveModifier>("PerspectiveModifier");
    registry.Add<CameraFixedModifier>("CameraFixedModifier");
    // The proxy types are classes in their own right and are entered separately from the modifiers
    // whose names they extend.
    registry.Add<PerspectiveModifierProxy>("PerspectiveModifierProxy");
    registry.Add<CameraFixedModifierProxy>("CameraFixedModifierProxy");
    registry.Add<DoubleRotateModifier>("DoubleRotateModifier");
    registry.Add<CameraDistanceModifier>("CameraDistanceModifier");
}

}  // namespace sl
