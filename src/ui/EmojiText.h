#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/ui/Text.h"

namespace XFramework::UI {

/// A text that shows inline emoji: each tag such as [smile] takes the room of two characters, and where the emoji
/// table knows it, a square cut from the emoji picture is drawn there. Its material draws a quad from the emoji
/// picture when the quad's second texture coordinates are set, and a glyph of the font otherwise.
class EmojiText : public Engine::Text {
public:
    /// Where one emoji lies in the emoji picture, in texture coordinates: its lower-left corner and side.
    struct EmojiInfo {
        static void Describe(Engine::TypeBuilder<EmojiInfo>& type);

        float x = 0;
        float y = 0;
        float size = 0;
    };

    /// What a tag is laid out as.
    static constexpr std::string_view Placeholder = "%%";

    static void Describe(Engine::TypeBuilder<EmojiText>& type);

    /// Builds the emoji table afresh from its text: a header line, then one emoji a line, in tab-separated fields of
    /// which the second is the tag and the fourth to sixth are x, y and size. A bad line ends the table there.
    static void Init(const std::string& config);

    /// The text with every tag in place of its placeholder.
    std::string emojiText() const;

    /// The emoji table that every emoji text shares; empty until it is first built.
    using EmojiTable = std::map<std::string, EmojiInfo, std::less<>>;
    static inline std::optional<EmojiTable> EmojiIndex;

    /// The emoji's side as a share of the width of its placeholder's two characters.
    float _iconScaleOfDoubleSymbole = 0.7f;
    /// Of the last build: the byte at which each recognised placeholder begins in `emojiText`, and its emoji.
    std::map<int32_t, EmojiInfo> emojiDic;

protected:
    std::string ShownText() const override { return emojiText(); }
    void BuildMesh(Engine::GraphicMesh& mesh) override;

private:
    static void LoadPackagedIndex();
    void FindEmoji();
    void AddGlyphsAndEmoji(Engine::GraphicMesh& mesh);
    /// Turns the first glyph of a placeholder into the square of its emoji.
    void AddEmoji(const Engine::TextGenerator::Glyph& glyph, const EmojiInfo& emoji, Engine::GraphicMesh& mesh);

    std::array<Engine::GraphicVertex, 4> m_TempVerts{};
};

}  // namespace XFramework::UI
