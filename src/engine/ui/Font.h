#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Asset.h"
#include "engine/base/Math.h"
#include "engine/ui/TextSettings.h"

namespace Engine {

class Texture;

/// A typeface, with one picture into which its glyphs are drawn as they are needed.
class Font final : public Asset {
public:
    /// A glyph's place in the picture, and its rectangle in pixels from the pen on the baseline.
    struct Picture {
        Rect rect;
        Rect uv;
    };

    static void Describe(TypeBuilder<Font>& type);

    /// The font of texts that name none. It has Latin and Chinese glyphs. Throws when it is not installed.
    static Font& standard();
    /// The installed font of that family; the standard one stands in for every family that the player lacks.
    static Font& FromSystem(std::string_view /*family*/) { return standard(); }

    /// Throws when the file is no scalable font.
    explicit Font(const std::string& path);
    ~Font() override;

    // Fractions of the font size.
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }
    float Advance(char32_t character);

    /// Its rectangle is empty for a glyph without ink, and for one that finds no room in this frame.
    Picture PictureOf(char32_t character, int pixelSize, FontStyle style);
    /// A place in the picture that is plain white, so that boxes and glyphs can share a draw call.
    Rect whiteUv() const;
    Texture& texture() const;

    /// Changes when the picture has been started afresh, which makes every `Picture` so far worthless.
    uint32_t generation() const { return m_generation; }
    /// How many times any font's picture has been started afresh.
    static uint32_t restarts();

private:
    struct Face;
    class Atlas;

    Picture Draw(char32_t character, int pixelSize, FontStyle style);
    bool MakeRoom();

    std::unique_ptr<Face> m_face;
    std::unique_ptr<Atlas> m_atlas;
    float m_ascent = 0;
    float m_descent = 0;
    std::unordered_map<char32_t, float> m_advances;
    std::unordered_map<uint64_t, Picture> m_pictures;
    uint32_t m_generation = 0;
    int64_t m_clearedInFrame = -1;
};

}  // namespace Engine
