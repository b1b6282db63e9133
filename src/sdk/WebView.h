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

    /// The package's side of a new page: the player's stand-in, or what `Use` put in its place.
    static std::unique_ptr<IWebPage> Make();
    /// Tests put a recording package in place; an empty one puts the stand-in back.
    static void Use(std::function<std::unique_ptr<IWebPage>()> maker);
};

/// A page of the web view package on a scene object. The package reports the page's messages through `Receive`.
class WebPage : public Engine::Component {
public:
    using Message = std::map<std::string, std::string>;

    static void Describe(Engine::TypeBuilder<WebPage>& type);

    void Receive(const Message& arguments);

private:
    friend class WebView;
    IWebPage& page();

    std::function<void(const Message&)> onMessage;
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
