#include "ui/EmojiText.h"

#include <re2/re2.h>

#include <charconv>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace XFramework::UI {
namespace {

const RE2& TagPattern() {
    static const RE2 pattern(R"(\[[a-z0-9A-Z]+\])");
    return pattern;
}

/// Calls `found` with each tag of `text` and the byte that it begins at, in order.
template <class Found>
void ForEachTag(std::string_view text, Found found) {
    re2::StringPiece tag;
    for (size_t from = 0;
         TagPattern().Match({text.data(), text.size()}, from, text.size(), RE2::UNANCHORED, &tag, 1);) {
        const size_t at = static_cast<size_t>(tag.data() - text.data());
        found(std::string_view(tag.data(), tag.size()), at);
        from = at + tag.size();
    }
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t begin = 0;;) {
        const size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

std::optional<float> ParseNumber(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void EmojiText::EmojiInfo::Describe(Engine::TypeBuilder<EmojiInfo>& type) {
    type.Field("x", &EmojiInfo::x).Field("y", &EmojiInfo::y).Field("size", &EmojiInfo::size);
}

void EmojiText::Describe(Engine::TypeBuilder<EmojiText>& type) {
    type.StaticProperty("Placeholder", [] { return std::string(Placeholder); })
        .Static("Init", &EmojiText::Init)
        // Scripts see an empty table until the table is first built.
        .StaticProperty("EmojiIndex", [] { return EmojiIndex.value_or(EmojiTable{}); })
        .Saved("_iconScaleOfDoubleSymbole", &EmojiText::_iconScaleOfDoubleSymbole)
        .Field("emojiDic", &EmojiText::emojiDic)
        .Property("emojiText", &EmojiText::emojiText);
}

void EmojiText::Init(const std::string& config) {
    EmojiIndex.emplace();
    const std::vector<std::string_view> lines = Split(config, '\n');
    for (size_t number = 1; number < lines.size(); ++number) {
        std::string_view line = lines[number];
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = Split(line, '\t');
        if (fields.size() < 6) {
            Engine::Log::Error("Emoji table line {} has {} fields, not 6", number + 1, fields.size());
            return;
        }
        const std::optional<float> x = ParseNumber(fields[3]);
        const std::optional<float> y = ParseNumber(fields[4]);
        const std::optional<float> size = ParseNumber(fields[5]);
        if (!x || !y || !size) {
            Engine::Log::Error("Emoji table line {} has a number that does not read: \"{}\"", number + 1, line);
            return;
        }
        if (!EmojiIndex->emplace(std::string(fields[1]), EmojiInfo{*x, *y, *size}).second) {
            Engine::Log::Error("Emoji table line {} repeats the tag \"{}\"", number + 1, fields[1]);
            return;
        }
    }
}

std::string EmojiText::emojiText() const {
    std::string shown;
    const std::string& source = text();
    size_t copied = 0;
    ForEachTag(source, [&](std::string_view tag, size_t at) {
        shown.append(source, copied, at - copied).append(Placeholder);
        copied = at + tag.size();
    });
    return shown.append(source, copied);
}

void EmojiText::BuildMesh(Engine::GraphicMesh& mesh) {
    LoadPackagedIndex();
    FindEmoji();
    GenerateGlyphs();
    AddGlyphsAndEmoji(mesh);
}

void EmojiText::LoadPackagedIndex() {
    if (EmojiIndex) return;
    // Without the resource the tags show as placeholders, and the next build looks for it again.
    if (const std::optional<std::string> table = Engine::Resources::LoadText("emoji")) Init(*table);
}

void EmojiText::FindEmoji() {
    emojiDic.clear();
    if (!richText() || !EmojiIndex) return;
    // Each tag before a placeholder, known or not, has shrunk to the placeholder's length.
    size_t lost = 0;
    ForEachTag(text(), [&](std::string_view tag, size_t at) {
        if (auto known = EmojiIndex->find(tag); known != EmojiIndex->end())
            emojiDic.emplace(static_cast<int32_t>(at - lost), known->second);
        lost += tag.size() - Placeholder.size();
    });
}

void EmojiText::AddGlyphsAndEmoji(Engine::GraphicMesh& mesh) {
    // The generator gives one glyph to each drawn character and tells where it came from in the shown text, so a
    // placeholder is found by its place whatever blanks, tags or line breaks come before it. Pixel snapping is the
    // canvas's, for the whole text at once, and so leaves the emoji where they belong.
    const std::vector<Engine::TextGenerator::Glyph>& all = glyphs();
    for (size_t i = 0; i < all.size(); ++i) {
        const Engine::TextGenerator::Glyph& glyph = all[i];
        const auto emoji = emojiDic.find(static_cast<int32_t>(glyph.source));
        if (emoji == emojiDic.end()) {
            mesh.AddRect(glyph.rect, glyph.uv, glyph.color);
            continue;
        }
        AddEmoji(glyph, emoji->second, mesh);
        // The placeholder's second character is covered by the emoji.
        if (i + 1 < all.size() && all[i + 1].source == glyph.source + 1) ++i;
    }
}

void EmojiText::AddEmoji(const Engine::TextGenerator::Glyph& glyph, const EmojiInfo& emoji, Engine::GraphicMesh& mesh) {
    const float scale = _iconScaleOfDoubleSymbole;
    const float width = glyph.rect.width;
    const float side = 2 * width * scale;
    const float shift = side * (1 - scale);
    const float growth = (side - glyph.rect.height) / 2;
    const float left = glyph.rect.x + shift;
    const float bottom = glyph.rect.y - growth;
    const float top = glyph.rect.yMax() + growth;
    const float right = left + side;
    // Inset by a little, so that the square does not take in the edge of its neighbours in the emoji picture.
    const float inset = emoji.size / 64;
    const Engine::Vector2 low{emoji.x + inset, emoji.y + inset};
    const Engine::Vector2 high{emoji.x + emoji.size - inset, emoji.y + emoji.size - inset};
    const Engine::Rect& uv = glyph.uv;
    // Corners in the order that the engine draws a rectangle in: bottom left, top left, top right, bottom right.
    using Engine::GraphicVertex;
    using Engine::Vector2;
    using Engine::Vector3;
    m_TempVerts[0] = GraphicVertex{Vector3(left, bottom, 0), glyph.color, Vector2(uv.x, uv.y), low};
    m_TempVerts[1] =
        GraphicVertex{Vector3(left, top, 0), glyph.color, Vector2(uv.x, uv.yMax()), Vector2(low.x, high.y)};
    m_TempVerts[2] = GraphicVertex{Vector3(right, top, 0), glyph.color, Vector2(uv.xMax(), uv.yMax()), high};
    m_TempVerts[3] =
        GraphicVertex{Vector3(right, bottom, 0), glyph.color, Vector2(uv.xMax(), uv.y), Vector2(high.x, low.y)};
    mesh.AddQuad(m_TempVerts);
}

}  // namespace XFramework::UI
