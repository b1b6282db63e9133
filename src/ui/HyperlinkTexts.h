#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/Text.h"
#include "engine/world/Routine.h"

namespace XFramework::UI {

/// A text with links written as <a href=VALUE >label</a> (a blank before the closing bracket). Each label shows in
/// bold italic orange, and a click on it hands its value to `onHrefClick`.
class LinkImageText : public Engine::Text, public Engine::ClickHandler {
public:
    /// One link of the last build.
    struct HrefInfo_ {
        static void Describe(Engine::TypeBuilder<HrefInfo_>& type);

        /// The first vertex of the label's glyphs in the mesh, and one past its last.
        int32_t startIndex = 0;
        int32_t endIndex = 0;
        /// The link's value.
        std::string name;
        /// In the text's own space, one for each line that the label runs over.
        std::vector<Engine::Rect> boxes;
    };

    static constexpr int perCharVerCount = 4;
    static constexpr std::string_view LabelStart = "<i><b><color=#f49037>";
    static constexpr std::string_view LabelEnd = "</color></b></i>";

    static void Describe(Engine::TypeBuilder<LinkImageText>& type);

    void OnPointerClick(Engine::PointerEvent& event) override;

    /// The parent's rectangle, or its own when it has none; its layout is rebuilt after each new mesh.
    Engine::RectTransform& Rect_Parent();

    /// The text as shown: each link's label, styled, in place of the link. Forgets the links of the last build.
    std::string GetOutputText_Init(const std::string& markup);
    /// Finds the links of `markup` again, with where their labels lie among the `vertexCount` vertices just built.
    std::string GetOutputText(const std::string& markup, int vertexCount);
    /// The text with each link in place of its bare label.
    static std::string GetOutputText_Nomal(const std::string& markup);

    const std::vector<HrefInfo_>& hrefInfos() const { return m_HrefInfos; }

    Engine::Delegate<void(std::string)> onHrefClick;
    /// The styled text of the last build.
    std::string m_OutputText;

protected:
    std::string ShownText() const override { return StyleLinks(text()); }
    void BuildMesh(Engine::GraphicMesh& mesh) override;

private:
    static std::string StyleLinks(std::string_view markup);
    void FindBoxes();
    Engine::Routine RefreshParentLayout();

    std::vector<HrefInfo_> m_HrefInfos;
    Engine::Ref<Engine::RectTransform> rect_Parent;
    /// Where each link's label lies in the styled text, in bytes.
    std::vector<std::pair<size_t, size_t>> m_labels;
    static inline std::string s_TextBuilder;
};

}  // namespace XFramework::UI

/// A text that shows its markup as written, with links written as <a href=URL>label</a>; a click on a label opens
/// its URL. When asked, it shows where its links can be clicked as translucent boxes.
class TextHyperlink : public Engine::Text, public Engine::ClickHandler {
public:
    /// One link of the last build.
    struct HyperlinkInfo {
        /// The label's first drawn character and one past its last, counted in glyphs.
        int32_t StartIndex = 0;
        int32_t EndIndex = 0;
        std::string Name;
        /// In the text's own space, one for each line that the label runs over.
        std::vector<Engine::Rect> BoxList;
    };

    static void Describe(Engine::TypeBuilder<TextHyperlink>& type);

    void OnPointerClick(Engine::PointerEvent& event) override;

    /// Finds the links of `text` and where their labels lie in it, and logs what it read. The text stays as it is.
    std::string GetOutputText(const std::string& text);
    /// Gives each link one rectangle for each line of the glyphs that draw its label.
    void InitHyperlinkBox(const std::vector<Engine::TextGenerator::Glyph>& glyphs);
    /// Finds the links of the current text.
    void InitHyperlinkInfo() { GetOutputText(text()); }
    /// Shows each known link's rectangles as boxes of a colour of its own.
    void AddVisibleBound();

    const std::vector<HyperlinkInfo>& hyperlinks() const { return _hyperlinkInfoList; }

    bool _showTestBound = true;

protected:
    void Start() override;
    void BuildMesh(Engine::GraphicMesh& mesh) override;

private:
    std::vector<HyperlinkInfo> _hyperlinkInfoList;
    /// Where each link's label lies in the text, in bytes.
    std::vector<std::pair<size_t, size_t>> m_labels;
};
