/*
 * Shows web pages over the full screen and hands their messages to a script delegate as JSON.
 * `WebView::Init` must come first, then `newWebView` adds a `WebPage` and loads it, and `Show`
 * brings in the newest one. Each `WebPage` reaches its package side through an `IWebPage`, which
 * comes from a replaceable maker or else is a substitute that shows nothing.
 */
#include "sdk/WebView.h"

#include <nlohmann/json.hpp>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Screen.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace UWebView {

namespace {

/// The player has no web view package: each page says so once, and nothing is shown.
class AbsentPage final : public IWebPage {
public:
    void SetFrame(const Engine::Rect&) override {}
    void ShowToolbar(bool, bool, bool) override {}
    void Load(const std::string&, bool, const std::string&) override {
        Engine::Log::Warning("the web view package is absent: no page is loaded");
    }
    void Show(bool, int, float, std::function<void()>) override {}
};

// The edge a page comes in from.
constexpr int NoEdge = 0;

// Holds the replaceable maker, which starts out empty. `Make` tests it on each call, so a change
// affects pages made later and not those that already have their side.
std::function<std::unique_ptr<IWebPage>()>& Maker() {
    static std::function<std::unique_ptr<IWebPage>()> maker;
    return maker;
}

}  // namespace

std::unique_ptr<IWebPage> IWebPage::Make() { return Maker() ? Maker()() : std::make_unique<AbsentPage>(); }

void IWebPage::Use(std::function<std::unique_ptr<IWebPage>()> maker) { Maker() = std::move(maker); }

void WebPage::Describe(Engine::TypeBuilder<WebPage>& type) { type.Method("Receive", &WebPage::Receive); }

// The package side is made on first use and then kept, so one component never has two.
IWebPage& WebPage::page() {
    if (!m_page) m_page = IWebPage::Make();
    return *m_page;
}

void WebPage::Receive(const Message& arguments) {
    // A message that arrives before `newWebView` has set the handler is dropped.
    if (onMessage) onMessage(arguments);
}

void WebView::Describe(Engine::TypeBuilder<WebView>& type) {
    type.Static("Init", &Init)
        .Static("newWebView", &newWebView)
        .Static("Show", &Show)
        .StaticProperty("instance", [] { return instance.Get(); })
        .StaticField("onMessageReceived", &onMessageReceived)
        .Field("_webView", &WebView::_webView);
}

void WebView::Init() {
    Engine::SceneObject& object = Engine::SceneObject::Create("WebView");
    object.KeepAcrossScenes();
    instance = object.AddComponent<WebView>();
}

void WebView::newWebView(const std::string& url) {
    if (!instance) throw Engine::Error("WebView.Init must come before a web view is made");
    WebPage& view = instance->sceneObject().AddComponent<WebPage>();
    // From here on `Show` acts on this page. Earlier ones keep their own handlers, so their
    // messages still reach the same delegate.
    instance->_webView = view;
    IWebPage& page = view.page();
    page.SetFrame({0, 0, static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())});
    page.ShowToolbar(false, true, true);
    // Set before loading, so that messages sent while the page loads are not lost. The delegate is
    // read per message, which lets a script set it later. A map with "a" set to "1" arrives as
    // {"a":"1"}.
    view.onMessage = [](const WebPage::Message& arguments) {
        // A copy, since the delegate may replace itself.
        const Callback callback = onMessageReceived;
        if (callback) callback(nlohmann::json(arguments).dump());
    };
    page.Load(url, false, "");
}

void WebView::Show() {
    if (!instance || !instance->_webView) return;
    instance->_webView->page().Show(false, NoEdge, 0.4f, nullptr);
}

}  // namespace UWebView
