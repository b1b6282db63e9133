#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/world/Component.h"

namespace UWebView {

/// What the shell asks of one page of the web view package. The package itself runs only inside the application;
/// the player's stand-in says so in the log and shows nothing.
class IWebPage {
public:
    virtual ~IWebPage() = default;
    virtual void SetFrame(const Engine::Rect& frame) = 0;
    virtual void ShowToolbar(bool animated, bool onTop, bool adjustInset) = 0;
    virtual void Load(const std::string& url, bool skipEncoding, const std::string& readAccessFolder) = 0;
    virtual void Show(bool fade, int edge, float duration, std::function<void()> completed) = 0;
};

/// A page of the web view package on a scene object. The package reports the page's messages through `Receive`.
class WebPage : public Engine::Component {
public:
    using Message = std::map<std::string, std::string>;
    /// Makes the package's side of each new page; tests put a recording one in place.
    static inline std::function<std::unique_ptr<IWebPage>()> MakePage;

    static void Describe(Engine::TypeBuilder<WebPage>& type);

    IWebPage& page();
    void Receive(const Message& arguments);

    std::function<void(const Message&)> onMessage;

private:
    std::unique_ptr<IWebPage> m_page;
};

/// The full-screen in-app web page, on the object "WebView", whose messages go on to Lua.
class WebView : public Engine::Component {
public:
    using Callback = Engine::Delegate<void(std::optional<std::string>)>;

    static void Describe(Engine::TypeBuilder<WebView>& type);

    /// Makes the object "WebView", kept across scenes, with this component.
    static void Init();
    /// Adds one more full-screen page to the object and loads the address in it; earlier pages stay.
    static void newWebView(const std::string& url);
    /// Brings the newest page in over 0.4 s; without one it does nothing.
    static void Show();

    static inline Engine::Ref<WebView> instance;
    static inline Callback onMessageReceived;
    Engine::Ref<WebPage> _webView;
};

}  // namespace UWebView
