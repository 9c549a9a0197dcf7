/*
 * Finds a font file for a family name through fontconfig, opens it with SDL_ttf at a pixel size,
 * and measures or draws text with it. Impl caches the file chosen for a family and the font opened
 * for a family and size, failures included, so neither search is repeated. Open and For do no
 * locking themselves; the public methods that call them hold the mutex first and give a plain
 * default when the libraries did not start.
 */
#include "platform/ui/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>
#include <tuple>

#include "platform/storage/log.h"
#include "platform/ui/text_layout.h"

namespace sl {
namespace {

struct FontFile {
    std::string path;
    int index = 0;
};

/// The font file fontconfig picks for a family; empty when none is installed at all.
FontFile MatchFamily(std::string_view family) {
    FontFile found;
    // The name is read as a fontconfig pattern, so a colon in it starts properties: "Foo:bold"
    // asks for family Foo in bold.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    if (!pattern) return found;
    // FcFontMatch expects a pattern that has been through both substitutions; without them the
    // configured aliases and default values would not take part in the match.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        // The returned string belongs to the match, so it is copied into the path before the
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found.path = reinterpret_cast<char*>(file);
        // A collection file holds several faces, and the index says which one to open; it stays 0
        // when the pattern gives none.
        FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

struct FontLibrary::Impl {
    std::mutex mutex;
    bool ready = false;
    std::map<std::string, FontFile, std::less<>> files;
    // Keyed by family and pixel size; a null value records that opening failed.
    std::map<std::tuple<std::string, int>, TTF_Font*> fonts;
    std::map<std::string, bool, std::less<>> reported;

    TTF_Font* Open(std::string_view family, int pixelSize) {
        std::string name(family.empty() ? kFallbackFamily : family);
        pixelSize = std::max(pixelSize, 1);
        auto key = std::make_tuple(name, pixelSize);
        // A stored null is returned as well, so a failed size is not tried again.
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        auto file = files.find(name);
        if (file == files.end()) file = files.emplace(name, MatchFamily(name)).first;
        TTF_Font* font = nullptr;
        if (!file->second.path.empty())
            font = TTF_OpenFontIndex(file->second.path.c_str(), pixelSize, file->second.index);
        // Reported once per family, although each new size of it makes its own attempt to open.
        if (!font && !reported[name]) {
            reported[name] = true;
            log::Error("font \"{}\" could not be opened: {}", name, TTF_GetError());
        }
        fonts.emplace(key, font);
        return font;
    }

    /// The family's font, or the fallback when it lacks a glyph of `utf8`.
    TTF_Font* For(std::string_view family, int pixelSize, std::string_view utf8) {
        TTF_Font* font = Open(family, pixelSize);
        if (family.empty() || family == kFallbackFamily) return font;
        for (std::size_t i = 0; font && i < utf8.size();) {
            char32_t code = NextCodePoint(utf8, i);
            // One missing glyph moves the whole text to the fallback, so a string is measured and
            // drawn in a single font. Spaces and control characters are not checked.
            if (code > ' ' && !TTF_GlyphIsProvided32(font, code)) return Open(kFallbackFamily, pixelSize);
        }
        return font ? font : Open(kFallbackFamily, pixelSize);
    }
};

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
    // A TTF library that is already running is used as it is, and fontconfig starts only once TTF
    // is up.
    impl_->ready = (TTF_WasInit() || TTF_Init() == 0) && FcInit();
    if (!impl_->ready) log::Error("the font library could not start: {}", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit. Failed
    // entries are null and skipped.
    for (auto& [key, font] : impl_->fonts) {
        if (font) TTF_CloseFont(font);
    }
    if (impl_->ready) {
        TTF_Quit();
        FcFini();
    }
}

float FontLibrary::Width(std::string_view family, int pixelSize, std::string_view utf8) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->ready || utf8.empty()) return 0;
    TTF_Font* font = impl_->For(family, pixelSize, utf8);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) return 0;
    return float(w);
}

float FontLibrary::LineHeight(std::string_view family, int pixelSize) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->ready) return float(pixelSize);
    // Takes the named family's own font without a glyph check, so line spacing does not change
    // with the text shown.
    TTF_Font* font = impl_->Open(family, pixelSize);
    return font ? float(TTF_FontLineSkip(font)) : float(pixelSize);
}

std::shared_ptr<const UiBitmap> FontLibrary::Rasterise(std::string_view family, int pixelSize,
                                                       std::string_view utf8) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->ready || utf8.empty()) return nullptr;
    TTF_Font* font = impl_->For(family, pixelSize, utf8);
    if (!font) return nullptr;
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // On a little-endian machine this format lays the bytes out as red, green, blue, alpha, the
    // order the bitmap stores.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return nullptr;
    auto bitmap = std::make_shared<UiBitmap>();
    bitmap->width = surface->w;
    bitmap->height = surface->h;
    bitmap->id = UiBitmap::NewId();
    bitmap->rgba.resize(std::size_t(surface->w) * surface->h * 4);
    SDL_LockSurface(surface);
    // The surface's rows run from the top; the bitmap's from the bottom.
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond width times 4 bytes.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch;
        // With a height of 3 and a width of 2, row 0 goes to byte 16 and row 2 to byte 0.
        std::size_t to = std::size_t(surface->h - 1 - y) * surface->w * 4;
        std::copy(row, row + std::size_t(surface->w) * 4, bitmap->rgba.begin() + std::ptrdiff_t(to));
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

}  // namespace sl
