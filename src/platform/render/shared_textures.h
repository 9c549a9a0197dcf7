#pragma once
/// Render textures that level data shares by name: a camera draws into one (`CameraTarget`'s
/// `textureName`) and materials and UI pictures show it as the picture "RenderTextures/<name>".
/// They last the run; the camera side sets the size.

#include <string_view>

#include "platform/render/texture.h"

namespace sl {
namespace shared_render_textures {
inline constexpr std::string_view kPrefix = "RenderTextures/";
/// The texture of that name, made at 256 x 256 on first ask; none for an empty name.
RenderTextureRef Get(std::string_view name);
/// The shared texture's name within a picture name, or empty when the picture is a file.
std::string_view NameIn(std::string_view pictureName);
}  // namespace shared_render_textures

/// A picture by the name level data gives: a shared render texture, else a picture of the
/// content's "Textures" folder (none, logged, when missing).
TextureRef LoadPicture(std::string_view name);
/// Whether `LoadPicture` would find something, without loading or logging.
bool PictureExists(std::string_view name);

}  // namespace sl
