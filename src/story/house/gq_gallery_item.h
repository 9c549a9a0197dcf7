#pragma once
/// One entry's widget on the story board: picture, name, a reflection under the picture and a
/// button. Centred, it grows and takes the focus; its button opens the full window, or moves the
/// list towards it when another entry is centred.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/type_info.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_event.h"

namespace sl {

class Animation;
class Button;
class RectTransform;
class Text;
class UiImage;
class gq_GalleryManager;

enum class QorvType { None = 0, Reflection = 1, Shadown = 2 };

template <>
struct EnumNames<QorvType> {
    static constexpr std::pair<std::string_view, QorvType> kNames[] = {
        {"None", QorvType::None}, {"Reflection", QorvType::Reflection}, {"Shadown", QorvType::Shadown}};
};

class gq_GalleryItem final : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    static constexpr std::string_view kCenterRight = "OnCenterR";
    static constexpr std::string_view kCenterLeft = "OnCenterL";
    static constexpr std::string_view kExitRight = "OnExitR";
    static constexpr std::string_view kExitLeft = "OnExitL";
    static constexpr std::string_view kGradient = "Gradient";
    static constexpr float kGradientFade = 0.25f;
    /// How strongly the picture shows in its reflection, and the shadow's darkness.
    static constexpr float kReflectionAlpha = 0.35f;
    static constexpr float kShadowAlpha = 0.5f;

    bool OnCenter = false;
    /// Its page for the current plot number.
    std::string m_InfoItem;
    float CrossFadeTime = 0.4f;
    QorvType m_Type = QorvType::Reflection;
    Ref<UiImage> Reflection;
    std::string MaskTextureReflective;
    std::string MaskTextureShadown;
    std::string ReflectionShader;
    std::string ShadownShader;
    Ref<UiImage> Icon;
    Ref<Text> m_Text;
    Ref<Button> Btn;
    /// The page shown in the full window.
    int PageId = 0;
    Ref<gq_GalleryManager> mGalleryManager;
    UiEvent<> events;
    /// Layout handles of the widget and its parent; scene data may set them, layout needs neither.
    Ref<RectTransform> m_Rect;
    Ref<RectTransform> m_ParentRect;

    static void Describe(TypeInfo<gq_GalleryItem>& type);

    void GetInfo(const std::string& name, const std::string& icon, const std::string& info,
                 const UiEvent<>& event);
    /// Shows `icon` as its picture and in its reflection.
    void SetPicture(const std::string& icon);
    /// Plays the centred or the leaving pose, by the side of the screen it is on.
    void CenterEvent(bool centred);
    void OpenFullWindow();
    void OnMouseEvent(bool over);

    void OnPointerEnter(PointerEvent& event) override { OnMouseEvent(true); }
    void OnPointerExit(PointerEvent& event) override { OnMouseEvent(false); }

private:
    void OnWake() override;

    gq_GalleryManager* Manager();
    Animation* AnimationOrLog();
    /// Right of the screen's middle.
    bool OnRightSide() const;
    void ShowReflection(const std::string& icon);
};

}  // namespace sl
