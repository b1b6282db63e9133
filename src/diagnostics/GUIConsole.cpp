/*
 * Collects entries from the engine log while the component is enabled and draws them in an
 * immediate-mode window. OnGui hands DrawWindow to Gui::Window, and DrawWindow draws either the
 * collapsed bar or the head, list, separator and preview. Drawing and input happen in the same
 * calls, so the order of the calls decides which part sees a press first. The parts share
 * windowRect, the drag flags and Gui::backgroundColor, and a size or colour that one sets holds
 * for those after it.
 */
#include "diagnostics/GUIConsole.h"

#include <string>

#include "core/Platform.h"
#include "diagnostics/RichText.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/ui/GuiLayout.h"

namespace XFramework {

using Engine::Alignment;
using Engine::Color;
using Engine::Gui;
using Engine::GuiEventType;
using Engine::GuiLayout;
using Engine::GuiStyle;
using Engine::LogType;
using Engine::Rect;
using Engine::Vector2;

namespace {

/// Above the list and the preview: the title row, the tool row and the lines under them.
constexpr float HeadHeight = 65;
// Also the side of the square that holds a row's icon. The list label's content offset of 35
// matches it, so change the two together.
constexpr float RowHeight = 35;
// Side of the square in the far corner that resizes the window: at 700 by 400 it starts at 650,
// 350.
constexpr float HandleSize = 50;
// Height of the band that takes hold of the separator. The layout reserves none of it, so it
// reaches over the top of the preview.
constexpr float SeparatorReach = 25;

/// A style of the console: rich text, and on a phone the larger of its two font sizes. Elsewhere a text colour is
/// dimmed to four fifths.
GuiStyle Styled(Alignment alignment, int mobileSize, int otherSize, bool white = true) {
    const bool mobile = Platform::isMobile();
    GuiStyle style;
    style.alignment = alignment;
    style.richText = true;
    style.fontSize = mobile ? mobileSize : otherSize;
    // With white off, the default text colour stays and the caller may set its own, as
    // separatorLabel does with black.
    if (white) style.textColor = mobile ? Color::white() : Color::white() * 0.8f;
    return style;
}

}  // namespace

struct GUIConsole::Styles {
    GuiStyle background;
    GuiStyle listLabel;
    GuiStyle centreLabel;
    GuiStyle iconLabel1;
    GuiStyle iconLabel11;
    GuiStyle iconLabel2;
    GuiStyle iconLabel21;
    GuiStyle label;
    GuiStyle previewLabel;
    GuiStyle separatorLabel;
    GuiStyle button1;
};

// The static is built once, on the first call, and shared by all consoles. Platform and skin are
// read only then, so a later change of skin does not show in the preview label.
GUIConsole::Styles& GUIConsole::styles() {
    static Styles styles = [] {
        Styles made;
        made.background = Styled(Alignment::MiddleCenter, 0, 0, false);
        // A plain white texture lets Gui::backgroundColor decide the colour, which is why the
        // drawing code sets that colour before each part.
        made.background.background = &Engine::Texture::white();
        made.listLabel = Styled(Alignment::MiddleLeft, 20, 0);
        made.listLabel.clipping = true;
        made.listLabel.contentOffset = {35, 0};
        made.listLabel.background = &Engine::Texture::white();
        made.centreLabel = Styled(Alignment::MiddleCenter, 20, 0);
        made.iconLabel1 = Styled(Alignment::MiddleCenter, 82, 60);
        made.iconLabel11 = Styled(Alignment::MiddleCenter, 100, 72);
        made.iconLabel2 = Styled(Alignment::MiddleCenter, 20, 20);
        made.iconLabel21 = Styled(Alignment::MiddleCenter, 25, 25);
        made.label = Styled(Alignment::MiddleLeft, 25, 0);
        // Starts from the skin's label and takes over only the font size and text colour of the
        // console's own style.
        made.previewLabel = Gui::skin().label;
        const GuiStyle preview = Styled(Alignment::UpperLeft, 20, 0);
        made.previewLabel.richText = true;
        made.previewLabel.fontSize = preview.fontSize;
        made.previewLabel.textColor = preview.textColor;
        made.previewLabel.contentOffset = {0, 0};
        made.previewLabel.margin = {};
        made.previewLabel.padding = {};
        made.separatorLabel = Styled(Alignment::MiddleCenter, 0, 0, false);
        made.separatorLabel.textColor = Color::black();
        made.button1 = Styled(Alignment::MiddleLeft, 20, 0);
        // Leaves the first 20 units of a filter button free for the mark that DrawFilter lays over
        // them.
        made.button1.contentOffset = {20, 0};
        made.button1.background = &Engine::Texture::white();
        return made;
    }();
    return styles;
}

void GUIConsole::Describe(Engine::TypeBuilder<GUIConsole>&) {}

// Both delegates hold this object's address. They are fields so that OnDisable can remove the same
// ones that OnEnable added.
GUIConsole::GUIConsole() : m_receiver(this, &GUIConsole::Receive), m_drawer(this, &GUIConsole::OnGui) {}

// Exceptions are counted with errors. Asserts give 0, since Receive does not take them in.
int GUIConsole::count(LogType type) const {
    switch (type) {
        case LogType::Error:
        case LogType::Exception: return errorCount;
        case LogType::Warning: return warningCount;
        case LogType::Log: return logCount;
        default: return 0;
    }
}

// Only an enabled console receives lines, so what is logged while it is disabled is neither listed
// nor counted. Hiding the window with guiEnabled does not stop the receiving.
void GUIConsole::OnEnable() {
    Engine::Log::onEntry().AddListener(m_receiver);
    Gui::onGui().AddListener(m_drawer);
}

void GUIConsole::OnDisable() {
    Engine::Log::onEntry().RemoveListener(m_receiver);
    Gui::onGui().RemoveListener(m_drawer);
}

void GUIConsole::Receive(const std::string& condition, const std::string& stackTrace, LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Exception: ++errorCount; break;
        case LogType::Warning: ++warningCount; break;
        case LogType::Log: ++logCount; break;
        case LogType::Assert: return;
    }
    // Constructing the message here stamps it with the current local time; the list then gets a
    // copy.
    curLog.emplace(type, condition, stackTrace);
    // The counts go on counting what the list has dropped.
    if (static_cast<int>(logList.size()) >= capacity) logList.erase(logList.begin());
    logList.push_back(*curLog);
}

void GUIConsole::Clear() {
    logCount = warningCount = errorCount = 0;
    curLog.reset();
    previewLog.reset();
    logList.clear();
}

// Changes the size and keeps the position. windowRect is static, so the new size applies to every
// console.
void GUIConsole::SetWindowSize(Vector2 size) {
    windowRect.width = size.x;
    windowRect.height = size.y;
}

// Errors and exceptions hang on one flag, as they share one count. Filtering only skips rows while
// drawing, so lines hidden now come back when the flag is set again.
bool GUIConsole::Shows(LogType type) const {
    switch (type) {
        case LogType::Log: return guiShowLog;
        case LogType::Warning: return guiShowWarning;
        case LogType::Error:
        case LogType::Exception: return guiShowError;
        default: return true;
    }
}

void GUIConsole::OnGui() {
    if (!guiEnabled) return;
    const Rect moved = Gui::Window(windowId, windowRect, {this, &GUIConsole::DrawWindow}, "", Gui::skin().textField);
    // The content may have resized the window; the window call only moves it.
    windowRect.x = moved.x;
    windowRect.y = moved.y;
}

// The head comes first because its buttons change openState; the new state picks the branch on the
// next call.
void GUIConsole::DrawWindow(int) {
    if (openState) {
        DrawOpenHead();
        DrawLogs();
    } else {
        DrawCollapsedHead();
    }
}

void GUIConsole::DrawCollapsedHead() {
    Gui::backgroundColor = titleBackgroundColor;
    // Set on every pass, because windowRect starts at 700 by 400 although the console starts
    // collapsed.
    SetWindowSize(collapseWindowSize);
    // Scaling by zero makes the background transparent, so the buttons and labels of the bar show
    // only their text.
    Gui::backgroundColor = Gui::backgroundColor * 0.0f;
    GuiLayout::BeginVertical(nullptr, {.width = 150, .height = 35});
    GuiLayout::BeginHorizontal(nullptr, {.height = 35});
    GuiLayout::Space(3);
    GuiLayout::Label(RichText::ToBold("Console"), styles().label, {.width = 30, .height = 35});
    GuiLayout::FlexibleSpace();
    if (GuiLayout::Button(RichText::ToBold("三"), styles().label, {.width = 30, .height = 35})) {
        openState = true;
        // Brings back the size saved when the console was last collapsed, or 700 by 400 the first
        // time.
        SetWindowSize(backupWindowSize);
    }
    GuiLayout::EndHorizontal();
    GuiLayout::EndVertical();
    // Called after the button, so that a press on the button reaches it before the window can take
    // it for a drag.
    Gui::DragWindow();
}

void GUIConsole::DrawOpenHead() {
    Gui::backgroundColor = titleBackgroundColor;
    GuiLayout::BeginVertical(&styles().background, {.height = 55});
    DrawTitleRow();
    Gui::backgroundColor = titleBackgroundColor0;
    DrawToolRow();
    GuiLayout::EndVertical();
    DrawLine();
}

void GUIConsole::DrawTitleRow() {
    Styles& style = styles();
    GuiLayout::BeginHorizontal(nullptr, {.height = 35});
    GuiLayout::Space(3);
    GuiLayout::Label(RichText::ToBold("Console"), style.label, {.height = 35});
    GuiLayout::FlexibleSpace();
    if (GuiLayout::Button("X", style.centreLabel, {.width = 35, .height = 35})) {
        openState = false;
        // Must come before the collapsed size is set, or the next opening would restore 160 by 40.
        backupWindowSize = windowSize();
        SetWindowSize(collapseWindowSize);
    }
    GuiLayout::EndHorizontal();
}

void GUIConsole::DrawToolRow() {
    Styles& style = styles();
    GuiLayout::BeginHorizontal(&style.background);
    GuiLayout::Space(3);
    GuiLayout::Label("|", style.separatorLabel);
    if (GuiLayout::Button("Clear", style.centreLabel, {.width = 45, .height = 20})) Clear();
    GuiLayout::Label("|", style.separatorLabel);
    GuiLayout::FlexibleSpace();
    // DrawFilter goes back to this colour after tinting its button, so it has to be stored before
    // the first filter is drawn.
    backupBackgroundColor = Gui::backgroundColor;
    DrawFilter(LogType::Log, logCount, guiShowLog);
    DrawFilter(LogType::Warning, warningCount, guiShowWarning);
    DrawFilter(LogType::Error, errorCount, guiShowError);
    GuiLayout::EndHorizontal();
}

// Draws one filter as a button with its count and toggles the flag behind the reference on a
// click. The button for errors also governs exceptions.
void GUIConsole::DrawFilter(LogType kind, int counter, bool& shown) {
    Styles& style = styles();
    GuiLayout::Label("|", style.separatorLabel);
    Rect place = GuiLayout::GetRect(30, 20, {.width = 55});
    // A count of 999 is written out; from 1000 on the text stays "999+", which keeps it within the
    // 55 units of the button.
    const std::string text = counter < 1000 ? std::to_string(counter) : "999+";
    if (shown) Gui::backgroundColor = activeColor;
    if (Gui::Button(place, text, style.button1)) shown = !shown;
    Gui::backgroundColor = backupBackgroundColor;
    // Narrows the place to the left end of the button, where the mark and the "!" over it are
    // drawn on top of each other.
    place.width = 20;
    switch (kind) {
        case LogType::Warning:
            Gui::Label(place, RichText::ToOrange("▲"), style.iconLabel2);
            Gui::Label(place, RichText::ToWhite("!"), style.centreLabel);
            break;
        case LogType::Error:
            Gui::Label(place, RichText::ToRed("•"), style.iconLabel1);
            Gui::Label(place, RichText::ToWhite("!"), style.centreLabel);
            break;
        default:
            Gui::Label(place, RichText::ToWhite("•"), style.iconLabel1);
            Gui::Label(place, RichText::ToBlack("!"), style.centreLabel);
            break;
    }
}

void GUIConsole::DrawLine() {
    // Saved and put back, so that the black of the line does not tint what is drawn next.
    const Color saved = Gui::backgroundColor;
    Gui::backgroundColor = Color::black();
    GuiLayout::Label("", styles().background, {.height = 1, .expandWidth = true});
    Gui::backgroundColor = saved;
}

void GUIConsole::DrawLogs() {
    Styles& style = styles();
    Gui::backgroundColor = contentBackgroundColor;
    backupBackgroundColor = Gui::backgroundColor;
    // The list and the preview split this height by seperatePercent. A window 400 high leaves 335,
    // of which a share of 0.7 gives the list 234.5 and the preview 100.5.
    const float paneHeight = windowRect.height - HeadHeight;

    listScrollPosition = GuiLayout::BeginScrollView(
        listScrollPosition, style.background, {.width = windowRect.width - 5, .height = paneHeight * seperatePercent});
    int drawnRows = 0;
    // Goes from the newest entry to the oldest. The test compares before it decrements, so the
    // unsigned index ends properly at 0 and an empty list draws nothing: three entries are visited
    // as 2, 1, 0.
    for (size_t index = logList.size(); index-- > 0;) {
        if (!Shows(logList[index].type)) continue;
        DrawRow(index, drawnRows);
        // Counts only the rows that are shown, so the stripes keep alternating when a filter hides
        // entries between them.
        ++drawnRows;
    }
    // DrawRow leaves its own row colour behind, so the colour of the pane is put back here.
    Gui::backgroundColor = backupBackgroundColor;
    GuiLayout::EndScrollView();
    DrawLine();

    // Drawn before the preview so that it gets the first look at a press in the area where they
    // overlap.
    DrawSeparator();

    stackTraceScrollPosition =
        GuiLayout::BeginScrollView(stackTraceScrollPosition, style.background,
                                   {.width = windowRect.width - 5, .height = paneHeight * (1 - seperatePercent)});
    GuiLayout::Label(previewLog ? previewLog->ToString() : std::string(), style.previewLabel, {.expandWidth = true});
    GuiLayout::EndScrollView();

    DrawResizeHandle();
    // Comes last and is left out during a drag of the separator or the corner; otherwise the same
    // movement would also shift the window.
    if (!isDragingResize && !isDragingSeperate) Gui::DragWindow();
}

// Here index is the place in logList and identifies the selection, while drawnRows is the place on
// the screen and only picks the stripe.
void GUIConsole::DrawRow(size_t index, int drawnRows) {
    Styles& style = styles();
    const LogMessage& entry = logList[index];
    const Rect row = GuiLayout::GetRect(0, RowHeight, {.expandWidth = true});
    const Engine::GuiEvent& event = Gui::current();
    if (event.type == GuiEventType::MouseDown && row.Contains(event.mousePosition)) {
        selectIndex = static_cast<int>(index);
        // Kept as a copy, so the preview still shows the entry after the list has dropped it.
        previewLog = entry;
    }
    // The colour matters only when painting. The selection goes before the stripes, and the first
    // row on the screen, with drawnRows 0, gets listBackgroundColor1.
    if (event.type == GuiEventType::Repaint) {
        Gui::backgroundColor = selectIndex == static_cast<int>(index) ? listSelectColor
                               : drawnRows % 2 == 1                   ? listBackgroundColor0
                                                                      : listBackgroundColor1;
    }
    Gui::Label(row, entry.condition, style.listLabel);
    Rect icon{row.x, row.y, RowHeight, RowHeight};
    Gui::Label(icon, LogMessage::GetHeadIcon(entry.type),
               entry.type == LogType::Warning ? style.iconLabel21 : style.iconLabel11);
    icon.x -= 0.5f;
    icon.y += 0.5f;
    Gui::Label(icon, LogMessage::GetHeadiIcon(entry.type), style.centreLabel);
}

void GUIConsole::DrawSeparator() {
    // Asks for no height, so the band marks the place between the panes without pushing the
    // preview down.
    Rect band = GuiLayout::GetRect(0, 0, {.expandWidth = true});
    band.height = SeparatorReach;
    const Engine::GuiEvent& event = Gui::current();
    if (event.type == GuiEventType::MouseDown && band.Contains(event.mousePosition)) {
        isDragingSeperate = true;
        // Starts the drag from the present share, so the separator does not jump on the first
        // movement.
        deltaSeperatePercent = seperatePercent;
        // Neither the preview below nor the window takes this press.
        Gui::Use();
    } else if (event.type == GuiEventType::MouseUp) {
        // Ends the drag wherever the pointer is released, even outside the band.
        isDragingSeperate = false;
    } else if (event.type == GuiEventType::MouseDrag && isDragingSeperate) {
        const float dy = Platform::isMobile() ? -event.delta.y : event.delta.y;
        // Turns the movement into a share of the pane height: at 335, moving 33.5 takes 0.5 to
        // 0.6. The clamp keeps at least a fifth for either pane. The vertical movement is negated
        // on a phone.
        const float share = Engine::Clamp(deltaSeperatePercent + dy / (windowRect.height - HeadHeight), 0.2f, 0.8f);
        // Both take the clamped value, so movement past the limit is not stored up and turning
        // back acts at once.
        seperatePercent = deltaSeperatePercent = share;
    }
}

void GUIConsole::DrawResizeHandle() {
    const Rect handle{windowRect.width - HandleSize, windowRect.height - HandleSize, HandleSize, HandleSize};
    const Engine::GuiEvent& event = Gui::current();
    if (event.type == GuiEventType::MouseDown && handle.Contains(event.mousePosition)) {
        isDragingResize = true;
        deltaWindowSize = windowSize();
        Gui::Use();
    } else if (event.type == GuiEventType::MouseUp) {
        isDragingResize = false;
    } else if (event.type == GuiEventType::MouseDrag && isDragingResize) {
        deltaWindowSize.x += event.delta.x;
        deltaWindowSize.y += Platform::isMobile() ? -event.delta.y : event.delta.y;
        // Clamps width and height separately. The least height of 150 leaves 85 for the panes, so
        // the pane height stays above zero while resizing.
        deltaWindowSize = glm::clamp(deltaWindowSize, windowMinSize, windowMaxSize);
        SetWindowSize(deltaWindowSize);
    }
}

}  // namespace XFramework
