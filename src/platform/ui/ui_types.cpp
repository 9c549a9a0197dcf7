/*
 * Gives the UI's component classes the names by which the type registry knows them. Event bindings
 * in level data find a component type by such a name, so the strings are part of the data format
 * and not just labels.
 */
#include "platform/ui/ui_types.h"

#include "platform/scene/type_info.h"
#include "platform/ui/animated_picture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/color_tween.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/enable_event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"

namespace sl {

// Renaming a string here makes ReadBindings reject bindings that still use the old one. A
// component class missing from the list cannot be the target of a binding.
void RegisterUiTypes(TypeRegistry& registry) {
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<EnableEvent>("EnableEvent");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<RectMask>("RectMask");
    // The one name that differs from its class: data says "Image", not "UiImage".
    registry.Add<UiImage>("Image");
    registry.Add<Text>("Text");
    registry.Add<Selectable>("Selectable");
    registry.Add<Button>("Button");
    registry.Add<Toggle>("Toggle");
    registry.Add<ToggleGroup>("ToggleGroup");
    registry.Add<Slider>("Slider");
    registry.Add<Dropdown>("Dropdown");
    registry.Add<InputField>("InputField");
    registry.Add<ScrollRect>("ScrollRect");
    registry.Add<ScrollBar>("ScrollBar");
    registry.Add<LayoutElement>("LayoutElement");
    registry.Add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.Add<AnimatedPicture>("AnimatedPicture");
    registry.Add<ColorTween>("ColorTween");
    registry.Add<EventSystem>("EventSystem");
}

}  // namespace sl
