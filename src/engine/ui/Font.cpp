#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/assets/Texture.h"
#include "engine/base/Time.h"
#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

constexpr int FirstAtlasSide = 512;
constexpr int LargestAtlasSide = 2048;
/// Between glyphs, so that filtering never mixes two of them.
constexpr int Gap = 1;
/// The white block in the corner of every atlas.
constexpr int WhiteSide = 4;
/// Slant of the drawn italics: horizontal shift per unit of height.
constexpr double ItalicSlant = 0.2;

/// Where the installed typeface is found under each of the system's data folders.
constexpr std::string_view StandardFontFile = "fonts/truetype/wqy/wqy-microhei.ttc";

std::string FindStandardFont() {
    const char* folders = std::getenv("XDG_DATA_DIRS");
    std::string_view list = folders && *folders ? folders : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::filesystem::path candidate = std::filesystem::path(list.substr(0, colon)) / StandardFontFile;
        if (std::filesystem::is_regular_file(candidate)) return candidate.string();
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    throw std::runtime_error("the standard font (WenQuanYi Micro Hei) is not installed");
}

uint64_t PictureKey(char32_t character, int pixelSize, FontStyle style) {
    return uint64_t{character} | uint64_t(pixelSize) << 21 | uint64_t(style) << 53;
}

bool IsBold(FontStyle style) { return style == FontStyle::Bold || style == FontStyle::BoldAndItalic; }
bool IsItalic(FontStyle style) { return style == FontStyle::Italic || style == FontStyle::BoldAndItalic; }

/// Renders the glyph at the size into the face's slot, emboldened and slanted as the style asks; null when the face
/// cannot.
FT_GlyphSlot RenderGlyph(FT_Face face, char32_t character, int pixelSize, FontStyle style) {
    if (pixelSize < 1 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return nullptr;
    if (FT_Load_Char(face, character, FT_LOAD_NO_BITMAP) != 0) return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (IsBold(style)) FT_Outline_Embolden(&slot->outline, pixelSize * 64 / 24);
        if (IsItalic(style)) {
            FT_Matrix shear{0x10000, static_cast<FT_Fixed>(ItalicSlant * 0x10000), 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
    }
    return FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 ? slot : nullptr;
}

/// A glyph that not even an empty picture of the largest size holds is not drawn, rather than have the picture
/// start afresh for nothing.
bool FitsAnyAtlas(int width, int height) {
    return width > 0 && height > 0 && width + Gap <= LargestAtlasSide &&
           height + WhiteSide + 2 * Gap <= LargestAtlasSide;
}

/// Copies the glyph's coverage into the alpha of the picture, whose rows run upwards, with its corner there.
void CopyCoverage(const FT_Bitmap& bitmap, Engine::Picture& pixels, int left, int bottom) {
    const auto width = static_cast<int>(bitmap.width);
    const auto height = static_cast<int>(bitmap.rows);
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (int x = 0; x < width; ++x) pixels.At(left + x, bottom + height - 1 - row).a = source[x];
    }
}

uint32_t s_restarts = 0;

}  // namespace

struct Font::Face {
    struct LibraryCloser {
        void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    };
    struct FaceCloser {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };

    explicit Face(const std::string& path) {
        FT_Library rawLibrary = nullptr;
        if (FT_Init_FreeType(&rawLibrary) != 0) throw std::runtime_error("the font library does not start");
        library.reset(rawLibrary);
        FT_Face rawFace = nullptr;
        if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0)
            throw std::runtime_error("cannot read the font " + path);
        face.reset(rawFace);
        if (!FT_IS_SCALABLE(face.get()) || face->units_per_EM == 0)
            throw std::runtime_error("the font " + path + " is not scalable");
    }

    std::unique_ptr<FT_LibraryRec_, LibraryCloser> library;
    std::unique_ptr<FT_FaceRec_, FaceCloser> face;
};

/// Places glyphs on shelves in one texture, from the bottom up.
class Font::Atlas {
public:
    explicit Atlas(int side) : texture(New<Texture>(side, side)) { Restart(side); }

    int side() const { return texture->width(); }

    void Restart(int newSide) {
        if (newSide != side()) texture->SetPicture(Engine::Picture::Filled(newSide, newSide, {255, 255, 255, 0}));
        Engine::Picture& picture = texture->EditPicture();
        std::fill(picture.pixels.begin(), picture.pixels.end(), Color32{255, 255, 255, 0});
        for (int y = 0; y < WhiteSide; ++y)
            for (int x = 0; x < WhiteSide; ++x) picture.At(x, y) = {255, 255, 255, 255};
        m_shelves.assign(1, Shelf{0, WhiteSide + Gap, WhiteSide + Gap});
        texture->Apply();
    }

    /// The bottom left corner of a free place of that size.
    std::optional<std::array<int, 2>> Place(int width, int height) {
        const int limit = side();
        for (Shelf& shelf : m_shelves) {
            if (height <= shelf.height && shelf.used + width <= limit) return Take(shelf, width);
        }
        const Shelf& top = m_shelves.back();
        const int bottom = top.bottom + top.height;
        if (bottom + height + Gap > limit || width + Gap > limit) return std::nullopt;
        m_shelves.push_back({bottom, height + Gap, 0});
        return Take(m_shelves.back(), width);
    }

    Ref<Texture> texture;

private:
    struct Shelf {
        int bottom;
        int height;
        int used;
    };

    static std::array<int, 2> Take(Shelf& shelf, int width) {
        const std::array<int, 2> corner{shelf.used, shelf.bottom};
        shelf.used += width + Gap;
        return corner;
    }

    std::vector<Shelf> m_shelves;
};

void Font::Describe(TypeBuilder<Font>& type) {
    type.Static("standard", [] { return Ref<Font>(&standard()); }).Property("texture", [](Font& font) {
        return Ref<Texture>(&font.texture());
    });
}

Font& Font::standard() {
    static Immortal<Ref<Font>> font(New<Font>(FindStandardFont()));
    return **font;
}

uint32_t Font::restarts() { return s_restarts; }

Font::Font(const std::string& path)
    : m_face(std::make_unique<Face>(path)), m_atlas(std::make_unique<Atlas>(FirstAtlasSide)) {
    const FT_Face face = m_face->face.get();
    m_ascent = static_cast<float>(face->ascender) / face->units_per_EM;
    m_descent = static_cast<float>(-face->descender) / face->units_per_EM;
    m_atlas->texture->SetName("Font Atlas");
}

Font::~Font() = default;

float Font::Advance(char32_t character) {
    if (const auto found = m_advances.find(character); found != m_advances.end()) return found->second;
    const FT_Face face = m_face->face.get();
    float advance = 0;
    if (FT_Load_Char(face, character, FT_LOAD_NO_SCALE) == 0)
        advance = static_cast<float>(face->glyph->advance.x) / face->units_per_EM;
    m_advances.emplace(character, advance);
    return advance;
}

Font::Picture Font::PictureOf(char32_t character, int pixelSize, FontStyle style) {
    const uint64_t key = PictureKey(character, pixelSize, style);
    if (const auto found = m_pictures.find(key); found != m_pictures.end()) return found->second;
    const Picture picture = Draw(character, pixelSize, style);
    // A glyph that found no room is tried again when it is next asked for.
    if (picture.rect.width > 0 || picture.uv.width == 0) m_pictures.emplace(key, picture);
    return picture;
}

Rect Font::whiteUv() const {
    const auto side = static_cast<float>(m_atlas->side());
    return {1 / side, 1 / side, (WhiteSide - 2) / side, (WhiteSide - 2) / side};
}

Texture& Font::texture() const { return *m_atlas->texture; }

Font::Picture Font::Draw(char32_t character, int pixelSize, FontStyle style) {
    const FT_GlyphSlot slot = RenderGlyph(m_face->face.get(), character, pixelSize, style);
    if (!slot) return {};
    const auto width = static_cast<int>(slot->bitmap.width);
    const auto height = static_cast<int>(slot->bitmap.rows);
    if (!FitsAnyAtlas(width, height)) return {};

    std::optional<std::array<int, 2>> corner = m_atlas->Place(width, height);
    while (!corner && MakeRoom()) corner = m_atlas->Place(width, height);
    // No room: a non-zero uv width tells the caller not to keep the answer.
    if (!corner) return {{}, {0, 0, 1, 0}};

    const auto [left, bottom] = *corner;
    CopyCoverage(slot->bitmap, m_atlas->texture->EditPicture(), left, bottom);
    // Only the new glyph's pixels go to the device again.
    m_atlas->texture->ApplyRegion(left, bottom, width, height);
    const auto side = static_cast<float>(m_atlas->side());
    return {{static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - height),
             static_cast<float>(width), static_cast<float>(height)},
            {left / side, bottom / side, width / side, height / side}};
}

bool Font::MakeRoom() {
    // A larger picture first; once it is as large as it may be, it starts afresh, but only once in a frame, so that
    // the glyphs of one frame never push each other out.
    const int side = m_atlas->side();
    if (side < LargestAtlasSide) {
        m_atlas->Restart(side * 2);
    } else {
        if (m_clearedInFrame == Time::frameCount()) return false;
        m_clearedInFrame = Time::frameCount();
        m_atlas->Restart(side);
    }
    m_pictures.clear();
    ++m_generation;
    ++s_restarts;
    return true;
}

}  // namespace Engine
