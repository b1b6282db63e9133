/*
 * Splits marked-up text into code points and a list of styles that they refer to by index. Parse
 * first collects every tag it can read, then pairs closing tags with opening ones, and only then
 * walks the bytes, applying paired tags to a StyleStack and decoding all else as characters.
 * Pairing has to come before the walk, since an opening tag counts only if its partner follows
 * later.
 */
#include "engine/ui/StyledText.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/ui/TextSettings.h"

namespace Engine {
namespace {

// Count is no kind of tag; it sizes the array of stacks in PairTags.
enum class TagKind { Bold, Italic, Color, Size, Count };

/// A tag found in the source, before it is known to have a partner.
struct Tag {
    // Byte offsets into the source, from the '<' to one past the '>'.
    uint32_t begin = 0;
    uint32_t end = 0;
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Color32 color;
    int size = 0;
    bool paired = false;
};

/// Reads the tag that the '<' at `begin` opens, if it is one of ours.
std::optional<Tag> ReadTag(std::string_view source, size_t begin) {
    const size_t close = source.find('>', begin + 1);
    // No tag is longer than a colour name or a long hexadecimal value; a longer run is text.
    if (close == std::string_view::npos || close - begin > 24) return std::nullopt;
    std::string_view body = source.substr(begin + 1, close - begin - 1);
    Tag tag{static_cast<uint32_t>(begin), static_cast<uint32_t>(close + 1)};
    if (body.starts_with('/')) {
        tag.closing = true;
        body.remove_prefix(1);
    }
    // Names must match to the letter, so <B> and <b > stay text. A closing tag takes no value:
    // </color=red> matches no branch.
    if (body == "b") {
        tag.kind = TagKind::Bold;
    } else if (body == "i") {
        tag.kind = TagKind::Italic;
    } else if (tag.closing && (body == "color" || body == "size")) {
        tag.kind = body == "color" ? TagKind::Color : TagKind::Size;
    } else if (!tag.closing && body.starts_with("color=")) {
        const std::optional<Color> color = Color::FromHtml(body.substr(6));
        if (!color) return std::nullopt;
        tag.kind = TagKind::Color;
        tag.color = Color32::From(*color);
    } else if (!tag.closing && body.starts_with("size=")) {
        const std::string_view digits = body.substr(5);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), tag.size);
        // Each test catches something else: the error a number too large for an int, the end a
        // tail as in "20px", and the last one zero and negative sizes.
        if (error != std::errc{} || end != digits.data() + digits.size() || tag.size < 1) return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = std::min(tag.size, TextSettings::LargestFontSize);
    } else {
        return std::nullopt;
    }
    return tag;
}

std::vector<Tag> FindTags(std::string_view source) {
    std::vector<Tag> tags;
    for (size_t at = source.find('<'); at != std::string_view::npos; at = source.find('<', at + 1)) {
        if (std::optional<Tag> tag = ReadTag(source, at)) {
            tags.push_back(*tag);
            // Puts `at` on the '>', so the search goes on right after the tag. A refused '<' is
            // passed by one byte only, so in "<<b>" the second one is still read.
            at = tag->end - 1;
        }
    }
    return tags;
}

/// Pairs each closing tag with the nearest open one of its kind before it.
void PairTags(std::vector<Tag>& tags) {
    // One stack for each kind lets kinds overlap without nesting: in "<b><i></b></i>" all four
    // tags find partners.
    std::array<std::vector<size_t>, static_cast<size_t>(TagKind::Count)> open;
    for (size_t i = 0; i < tags.size(); ++i) {
        std::vector<size_t>& stack = open[static_cast<size_t>(tags[i].kind)];
        if (!tags[i].closing) {
            stack.push_back(i);
        } else if (!stack.empty()) {
            tags[stack.back()].paired = true;
            tags[i].paired = true;
            stack.pop_back();
        }
    }
}

/// One code point from UTF-8; a byte that begins no valid sequence stands for itself as a replacement character.
char32_t Decode(std::string_view source, size_t& at) {
    const auto lead = static_cast<unsigned char>(source[at]);
    // The top bits of the first byte give the length: 0 for one byte, 110 for two, 1110 for three,
    // 11110 for four. Others, such as a stray continuation byte, give 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + length > source.size()) {
        ++at;
        return U'\uFFFD';
    }
    // The shift leaves the payload bits of the first byte, five of them for a length of 2. The
    // bytes C3 A9 give 3, then 3 << 6 | 0x29, which is 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(source[at + i]);
        if ((next >> 6) != 2) {
            // Only the first byte is given up, so the byte that broke the sequence is decoded next
            // on its own.
            ++at;
            return U'\uFFFD';
        }
        code = code << 6 | (next & 0x3F);
    }
    at += length;
    return code;
}

/// The open tags of each kind, innermost last.
struct StyleStack {
    StyledText::Style Current() const {
        // Bold and italic are counts, so text inside <b><b> stays bold until both are closed.
        StyledText::Style style{bold > 0, italic > 0};
        if (!colors.empty()) style.color = colors.back();
        if (!sizes.empty()) style.size = sizes.back();
        return style;
    }

    // Takes paired tags only, in source order: then a closing tag always has an earlier opening
    // one to undo, and pop_back never meets an empty vector.
    void Apply(const Tag& tag) {
        const int step = tag.closing ? -1 : 1;
        switch (tag.kind) {
            case TagKind::Bold: bold += step; break;
            case TagKind::Italic: italic += step; break;
            case TagKind::Color:
                if (tag.closing)
                    colors.pop_back();
                else
                    colors.push_back(tag.color);
                break;
            case TagKind::Size:
                if (tag.closing)
                    sizes.pop_back();
                else
                    sizes.push_back(tag.size);
                break;
            case TagKind::Count: break;
        }
    }

    int bold = 0;
    int italic = 0;
    std::vector<Color32> colors;
    std::vector<int> sizes;
};

bool SameStyle(const StyledText::Style& a, const StyledText::Style& b) {
    return a.bold == b.bold && a.italic == b.italic && a.color == b.color && a.size == b.size;
}

}  // namespace

void StyledText::Parse(std::string_view source, bool readTags) {
    characters.clear();
    // Style 0 is the plain one, so styles.back() exists from the start and each character has a
    // style to refer to.
    styles.assign(1, Style{});
    std::vector<Tag> tags = readTags ? FindTags(source) : std::vector<Tag>{};
    PairTags(tags);
    StyleStack stack;
    size_t nextTag = 0;
    size_t at = 0;
    while (at < source.size()) {
        while (nextTag < tags.size() && !tags[nextTag].paired) ++nextTag;
        // Tags are in source order, so one index moving forward is enough. `at` cannot step over a
        // '<', as Decode takes only continuation bytes after the first. An unpaired tag was
        // skipped above and is decoded as text.
        if (nextTag < tags.size() && tags[nextTag].begin == at) {
            stack.Apply(tags[nextTag]);
            at = tags[nextTag++].end;
            // Compared with the last style only: "a<b>b</b>c" makes three styles, and c gets index
            // 2 although that style equals style 0.
            if (const Style style = stack.Current(); !SameStyle(style, styles.back())) styles.push_back(style);
            continue;
        }
        const auto begin = static_cast<uint32_t>(at);
        const char32_t code = Decode(source, at);
        characters.push_back({code, begin, static_cast<uint32_t>(styles.size() - 1)});
    }
}

}  // namespace Engine
