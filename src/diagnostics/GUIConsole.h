#pragma once

#include <optional>
#include <vector>

#include "diagnostics/LogMessage.h"
#include "engine/ui/Gui.h"
#include "engine/world/Component.h"

namespace XFramework {

/// A console window on the screen that lists the newest lines of the engine log, filters them by kind and shows the
/// chosen one with its stack trace. It starts as a small bar that opens it.
class GUIConsole : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<GUIConsole>& type);

    /// Whether the window is drawn; lines are taken in either way.
    static inline bool guiEnabled = true;
    /// The most lines kept.
    static inline int capacity = 666;
    static inline Engine::Rect windowRect{10, 10, 700, 400};

    GUIConsole();

    /// Forgets the lines and the counts, and what the preview showed.
    void Clear();

    const std::vector<LogMessage>& logs() const { return logList; }
    int count(Engine::LogType type) const;
    bool isOpen() const { return openState; }
    float separatorShare() const { return seperatePercent; }
    int selectedIndex() const { return selectIndex; }
    const std::optional<LogMessage>& preview() const { return previewLog; }

private:
    /// The styles of the window, made on first use.
    struct Styles;

    void OnEnable() override;
    void OnDisable() override;

    void Receive(const std::string& condition, const std::string& stackTrace, Engine::LogType type);
    void OnGui();
    void DrawWindow(int id);
    void DrawCollapsedHead();
    void DrawOpenHead();
    /// The title, and the button that collapses the console.
    void DrawTitleRow();
    /// The clear button and the filters by kind of entry.
    void DrawToolRow();
    void DrawFilter(Engine::LogType kind, int counter, bool& shown);
    void DrawLogs();
    void DrawRow(size_t index, int drawnRows);
    void DrawSeparator();
    void DrawResizeHandle();
    static void DrawLine();
    static Styles& styles();
    void SetWindowSize(Engine::Vector2 size);
    Engine::Vector2 windowSize() const { return windowRect.size(); }
    bool Shows(Engine::LogType type) const;

    std::vector<LogMessage> logList;
    std::optional<LogMessage> curLog;
    std::optional<LogMessage> previewLog;
    Engine::Vector2 listScrollPosition{0, 0};
    Engine::Vector2 stackTraceScrollPosition{0, 0};
    Engine::Vector2 deltaWindowSize{0, 0};
    Engine::Vector2 backupWindowSize{700, 400};
    Engine::Vector2 collapseWindowSize{160, 40};
    Engine::Vector2 windowMinSize{250, 150};
    Engine::Vector2 windowMaxSize{9000, 5000};
    [[maybe_unused]] bool expandState = true;
    bool openState = false;
    bool guiShowLog = true;
    bool guiShowWarning = true;
    bool guiShowError = true;
    bool isDragingResize = false;
    bool isDragingSeperate = false;
    int logCount = 0;
    int warningCount = 0;
    int errorCount = 0;
    int selectIndex = -1;
    int windowId = 1001;
    float seperatePercent = 0.7f;
    float deltaSeperatePercent = 0.55f;
    Engine::Color backupBackgroundColor{0, 0, 0, 0};
    Engine::Color activeColor{0.3f, 0.3f, 0.3f, 1};
    Engine::Color listBackgroundColor0{0.2f, 0.2f, 0.2f, 0.5f};
    Engine::Color listBackgroundColor1{0.25f, 0.25f, 0.25f, 0.5f};
    Engine::Color listSelectColor{0.243f, 0.372f, 0.588f, 0.76f};
    Engine::Color titleBackgroundColor{0.12f, 0.12f, 0.12f, 1};
    Engine::Color titleBackgroundColor0{0.16f, 0.16f, 0.16f, 1};
    Engine::Color contentBackgroundColor{0.2f, 0.2f, 0.2f, 0.5f};

    Engine::Delegate<void(const std::string&, const std::string&, Engine::LogType)> m_receiver;
    Engine::Action m_drawer;
};

}  // namespace XFramework
