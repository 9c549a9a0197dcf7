#pragma once
/// A picture or a plain coloured rectangle. A filled image shows only `FillAmount` of itself,
/// cut along an axis or swept around a corner, an edge's middle or its centre.

#include <memory>
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_draw_list.h"

namespace sl {

struct Image;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumNames<ImageType> {
    static constexpr std::pair<std::string_view, ImageType> kNames[] = {{"Simple", ImageType::Simple},
                                                                        {"Filled", ImageType::Filled}};
};
template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<std::string_view, FillMethod> kNames[] = {
        {"Horizontal", FillMethod::Horizontal},
        {"Vertical", FillMethod::Vertical},
        {"Radial90", FillMethod::Radial90},
        {"Radial180", FillMethod::Radial180},
        {"Radial360", FillMethod::Radial360}};
};

class UiImage final : public Graphic {
public:
    /// A picture of the content's "Textures" folder; empty draws plain colour.
    std::string Sprite;
    ImageType Type = ImageType::Simple;
    FillMethod Method = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the corner, 0 bottom left,
    /// then clockwise. Radial180 and Radial360: the edge, 0 bottom, 1 left, 2 top, 3 right.
    int FillOrigin = 0;
    bool FillClockwise = true;
    /// A picture set from code is drawn whole, centred at its own aspect inside the rectangle.
    bool PreserveAspect = false;

    static void Describe(TypeInfo<UiImage>& type) {
        type.Base<Graphic>()
            .Field("sprite", &UiImage::Sprite)
            .Field("imageType", &UiImage::Type)
            .Field("fillMethod", &UiImage::Method)
            .Field("fillOrigin", &UiImage::FillOrigin)
            .Field("fillClockwise", &UiImage::FillClockwise)
            .Field("preserveAspect", &UiImage::PreserveAspect)
            .Property("fillAmount", &UiImage::FillAmount, &UiImage::SetFillAmount);
    }

    float FillAmount() const { return fillAmount_; }
    /// Clamped to 0..1.
    void SetFillAmount(float amount);

    /// A picture made at run time (a screenshot), drawn in place of `Sprite`; none clears it.
    void SetPicture(const Image* image);
    bool HasPicture() const { return picture_ != nullptr; }

    void Populate(UiDrawList& list, const UiDrawContext& context) override;

private:
    float fillAmount_ = 1;
    std::shared_ptr<const UiBitmap> picture_;
};

/// The filled part of a unit square as triangles (positions double as picture coordinates).
std::vector<Vec2> FillShape(FillMethod method, int origin, bool clockwise, float amount);

}  // namespace sl
