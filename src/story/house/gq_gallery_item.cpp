/*
 * Fills one gallery widget with its entry's data, plays its poses and answers its button and the
 * pointer. GetInfo stores the page text and click event, which OpenFullWindow later hands to the
 * manager together with the label and picture then on show. The OnCenter flag decides between
 * opening the window and scrolling, and it also gates the hover effect. CenterEvent only plays the
 * pose and moves the focus; it does not set that flag, so its caller has to.
 */
#include "story/house/gq_gallery_item.h"

#include "platform/animation/animation.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "story/gq_gallery_manager.h"

namespace sl {

void gq_GalleryItem::Describe(TypeInfo<gq_GalleryItem>& type) {
    type.Field("OnCenter", &gq_GalleryItem::OnCenter)
        .Field("m_InfoItem", &gq_GalleryItem::m_InfoItem)
        .Field("CrossFadeTime", &gq_GalleryItem::CrossFadeTime)
        .Field("m_Type", &gq_GalleryItem::m_Type)
        .Field("Reflection", &gq_GalleryItem::Reflection)
        .Field("MaskTextureReflective", &gq_GalleryItem::MaskTextureReflective)
        .Field("MaskTextureShadown", &gq_GalleryItem::MaskTextureShadown)
        .Field("ReflectionShader", &gq_GalleryItem::ReflectionShader)
        .Field("ShadownShader", &gq_GalleryItem::ShadownShader)
        .Field("Icon", &gq_GalleryItem::Icon)
        .Field("m_Text", &gq_GalleryItem::m_Text)
        .Field("Btn", &gq_GalleryItem::Btn)
        .Field("PageId", &gq_GalleryItem::PageId)
        .Field("mGalleryManager", &gq_GalleryItem::mGalleryManager)
        .Field("events", &gq_GalleryItem::events)
        .Field("m_Rect", &gq_GalleryItem::m_Rect)
        .Field("m_ParentRect", &gq_GalleryItem::m_ParentRect)
        .Operation("OpenFullWindow", &gq_GalleryItem::OpenFullWindow);
}

void gq_GalleryItem::OnWake() {
    if (Button* button = Btn.Get()) button->OnClick.listeners.Add(this, &gq_GalleryItem::OpenFullWindow);
}

// Looks the manager up by object name only while the reference is empty, then keeps it. The result
// is still null when no such object or component exists, so callers check it.
gq_GalleryManager* gq_GalleryItem::Manager() {
    if (!mGalleryManager) {
        if (SceneObject* holder = Engine::Current().Find(gq_GalleryManager::QorvName))
            mGalleryManager = holder->GetComponent<gq_GalleryManager>();
    }
    return mGalleryManager.Get();
}

void gq_GalleryItem::GetInfo(const std::string& name, const std::string& icon, const std::string& info,
                             const UiEvent<>& event) {
    if (Text* label = m_Text.Get()) label->SetText(name);
    if (UiImage* picture = Icon.Get()) picture->Sprite = icon;
    m_InfoItem = info;
    events = event;
    ShowReflection(icon);
    // A freshly filled widget starts in the leaving pose and gives up the focus if its button held
    // it.
    CenterEvent(false);
}

void gq_GalleryItem::SetPicture(const std::string& icon) {
    if (UiImage* picture = Icon.Get()) picture->Sprite = icon;
    // A locked entry's reflection must not give its picture away.
    if (UiImage* reflection = Reflection.Get(); reflection && m_Type != QorvType::None)
        reflection->Sprite = icon;
}

void gq_GalleryItem::ShowReflection(const std::string& icon) {
    UiImage* reflection = Reflection.Get();
    if (!reflection) return;
    if (m_Type == QorvType::None) {
        reflection->Object().SetActive(false);
        return;
    }
    // The UI draws no materials: the picture is mirrored below itself, light for a reflection and
    // dark for a shadow.
    reflection->Sprite = icon;
    reflection->SetColor(m_Type == QorvType::Reflection ? Color(1, 1, 1, kReflectionAlpha)
                                                        : Color(0, 0, 0, kShadowAlpha));
    Vec3 scale = reflection->GetTransform().LocalScale();
    // Taking the absolute value first keeps the picture mirrored however often this runs: a y
    // scale of 1 becomes -1, and -1 stays -1, where a plain negation would turn it upright again.
    scale.y = -std::abs(scale.y);
    reflection->GetTransform().SetLocalScale(scale);
    reflection->Object().SetActive(true);
}

Animation* gq_GalleryItem::AnimationOrLog() {
    Animation* animation = GetComponent<Animation>();
    if (!animation) log::Warn("This dont have Animation component");
    return animation;
}

bool gq_GalleryItem::OnRightSide() const {
    const Canvas* canvas = CanvasOf(Object());
    // Without a canvas there is no middle to compare with, so the left-hand clips are used.
    if (!canvas) return false;
    const UiRect screen = canvas->RootCanvas().CanvasRect();
    return RectOf(Object()).Center().x > screen.Center().x;
}

void gq_GalleryItem::CenterEvent(bool centred) {
    Animation* animation = AnimationOrLog();
    // Without an animation the focus is left alone too, not just the pose.
    if (!animation) return;
    const bool right = OnRightSide();
    EventSystem* events = EventSystem::Current();
    Button* button = Btn.Get();
    if (centred) {
        animation->CrossFade(right ? kCenterRight : kCenterLeft, CrossFadeTime);
        if (button && !button->IsSelected()) button->Select();
    } else {
        animation->CrossFade(right ? kExitRight : kExitLeft, CrossFadeTime);
        // The focus is cleared only while this widget's own button holds it, so a leaving widget
        // does not take it from another one.
        if (button && events && events->Selected() == &button->Object()) events->SetSelected(nullptr);
    }
}

void gq_GalleryItem::OpenFullWindow() {
    gq_GalleryManager* manager = Manager();
    if (!manager) return;
    if (OnCenter) {
        const Text* label = m_Text.Get();
        const UiImage* picture = Icon.Get();
        manager->FullWindow(true, label ? label->GetText() : "", m_InfoItem, picture ? picture->Sprite : "",
                            events);
        return;
    }
    // The sibling index serves as the entry's position in the list and is compared with the
    // manager's current one. With entry 2 current, a click on entry 5 scrolls with SD_Right and a
    // click on entry 0 with SD_Left; a click on entry 2 itself does nothing.
    const int index = int(Object().SiblingIndex());
    if (index != manager->CurrItemId())
        manager->ScrollToNextItem(index > manager->CurrItemId() ? ScrollDir::SD_Right : ScrollDir::SD_Left);
}

void gq_GalleryItem::OnMouseEvent(bool over) {
    if (!OnCenter) return;
    Animation* animation = AnimationOrLog();
    if (!animation) return;
    AnimationState* gradient = animation->State(kGradient);
    if (!gradient) return;
    if (over) {
        gradient->SetSpeed(1);
    } else {
        gradient->SetSpeed(-1);
        // Played backward from 0 the clip would have nothing left to run, so it starts from its
        // end. A clip caught partway, say at 0.1 of 0.5 seconds, is not moved and turns back from
        // there.
        if (gradient->Time() == 0) gradient->SetTime(gradient->Length());
    }
    animation->CrossFade(kGradient, kGradientFade);
}

}  // namespace sl
