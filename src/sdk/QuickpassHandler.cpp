/*
 * Drives the one-tap login SDK through Java reflection calls and receives its answers through Java
 * proxies. `Init` must come first, since it stores the singleton that the other commands look for;
 * without it they write a line and do nothing more. A pre-fetch or a login hands the SDK a proxy
 * whose route table leads each Java method to a listener object here, and the proxy is dropped
 * after its answer. `SetUiConfig` builds the login page with the game's own views, whose proxies
 * stay until the next page is installed.
 */
#include "sdk/QuickpassHandler.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"

namespace SDKS {

namespace {

using Engine::JavaObject;
using Engine::JavaProxy;
using Engine::JavaValue;
using Arguments = std::vector<JavaValue>;

// ---- the listeners' Java side

/// One method of a listener interface that the SDK calls, and the shell's answer to it.
struct Route {
    // Compared exactly with the name that Java calls, so it must be spelled as in the listener
    // interface.
    std::string_view method;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; each makes a
    // fresh listener object for the one call.
    void (*run)(const Arguments& arguments);
    /// The listener's last answer to its request: after it, the proxy is let go.
    bool last = false;
};

// An argument that is missing or is not a string reads as absent, so an answer with fewer
// arguments than expected still reaches its listener.
std::optional<std::string> Text(const Arguments& arguments, size_t index) {
    if (index >= arguments.size()) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&arguments[index])) return *text;
    return std::nullopt;
}

// A missing argument or one of another type becomes 0, which the listener cannot tell from a real
// 0.
int32_t Integer(const Arguments& arguments, size_t index) {
    if (index >= arguments.size()) return 0;
    if (const auto* integer = std::get_if<int32_t>(&arguments[index])) return *integer;
    return 0;
}

// Gives null for a missing argument or one of another type, so the listeners have to test what
// they get.
std::shared_ptr<JavaObject> Object(const Arguments& arguments, size_t index) {
    if (index >= arguments.size()) return nullptr;
    if (const auto* object = std::get_if<std::shared_ptr<JavaObject>>(&arguments[index])) return *object;
    return nullptr;
}

// Success, error and cancel each end the login request, so each route is marked as the last one.
const std::array<Route, 3> TokenRoutes{{
    {"onGetTokenSuccess", [](const Arguments& a) { QuickpassCallback{}.onGetTokenSuccess(Text(a, 0), Text(a, 1)); },
     true},
    {"onGetTokenError", [](const Arguments& a) { QuickpassCallback{}.onGetTokenError(Text(a, 0), Text(a, 1)); }, true},
    {"onCancelGetToken", [](const Arguments&) { QuickpassCallback{}.onCancelGetToken(); }, true},
}};

const std::array<Route, 2> NumberRoutes{{
    {"onGetMobileNumberSuccess",
     [](const Arguments& a) { QuickpassPreCallback{}.onGetMobileNumberSuccess(Text(a, 0), Text(a, 1)); }, true},
    {"onGetMobileNumberError",
     [](const Arguments& a) { QuickpassPreCallback{}.onGetMobileNumberError(Text(a, 0), Text(a, 1)); }, true},
}};

// Not marked as last: a page can be clicked many times, and its proxy belongs to `Page`, not to
// `Requests`.
const std::array<Route, 1> ClickRoutes{{
    {"onClick", [](const Arguments& a) { ClickEventListener{}.onClick(Integer(a, 0), Integer(a, 1)); }},
}};

const std::array<Route, 1> CustomViewRoutes{{
    {"onClick", [](const Arguments& a) { CustomViewListener{}.onClick(Object(a, 0), Object(a, 1)); }},
}};

using Proxies = std::vector<std::unique_ptr<JavaProxy>>;

// Java drops a call to a proxy that is gone, so each is kept for as long as the SDK may answer through it. First
// used after a proxy exists, so that these end before the Java machine's own records do.
/// Those of a pre-fetch or a login: until their answer.
Proxies& Requests() {
    static Proxies requests;
    return requests;
}
/// Those of the installed login page: until another page takes its place.
Proxies& Page() {
    static Proxies page;
    return page;
}

// The handler keeps a view of `routes`, not a copy, so the table must outlive the proxy. The
// tables above last as long as the program; one built on the stack would not do.
std::unique_ptr<JavaProxy> Listen(const char* javaInterface, std::span<const Route> routes) {
    // The proxy's address, for its own answer to let it go; known only once it is made.
    auto self = std::make_shared<const JavaProxy*>(nullptr);
    std::unique_ptr<JavaProxy> proxy =
        JavaProxy::Create(javaInterface, [self, routes](const std::string& method, Arguments arguments) {
            const auto route = std::ranges::find(routes, method, &Route::method);
            // A method without a route is passed over in silence.
            if (route == routes.end()) return;
            route->run(arguments);
            if (route->last) std::erase_if(Requests(), [&](const auto& kept) { return kept.get() == *self; });
        });
    *self = proxy.get();
    return proxy;
}

/// A new listener for one request, kept until it answers.
std::shared_ptr<JavaObject> ListenOnce(const char* javaInterface, std::span<const Route> routes) {
    std::unique_ptr<JavaProxy> proxy = Listen(javaInterface, routes);
    // Taken before the proxy is moved into the list, as the local pointer is null after that.
    std::shared_ptr<JavaObject> object = proxy->object();
    // Stored before the SDK is given the object, so an answer that came during the request itself
    // would already find its proxy here. Requests that overlap have one entry each, and an answer
    // removes its own.
    Requests().push_back(std::move(proxy));
    return object;
}

// ---- the running application

std::shared_ptr<JavaObject> RunningActivity() {
    // Looked up anew on each call and not kept, so that a later activity is picked up when the
    // host changes it.
    const std::shared_ptr<Engine::JavaClass> player = Engine::JavaClass::Find("xframework.Player");
    if (!player) throw Engine::Error("Java has no class xframework.Player");
    std::shared_ptr<JavaObject> activity = player->GetStaticObject("currentActivity");
    if (!activity) throw Engine::Error("there is no running activity");
    return activity;
}

std::shared_ptr<JavaObject> ApplicationContext() {
    std::shared_ptr<JavaObject> context = RunningActivity()->CallObject("getApplicationContext");
    if (!context) throw Engine::Error("the running activity has no application context");
    return context;
}

/// The singleton, or null after the line that says it is missing.
const JavaObject* Singleton() {
    // The pointer given back does not own the singleton. It holds until `Init` stores another one,
    // so use it within the one call and do not keep it.
    if (!QuickpassHandler::objQuickLogin) Engine::Log::Info(QuickpassHandler::noSingleton);
    return QuickpassHandler::objQuickLogin.get();
}

// The list's values live until the caller's full statement ends, which is long enough for the view
// of them that is passed on here.
void Call(const JavaObject& target, const char* method, std::initializer_list<JavaValue> arguments) {
    target.Call(method, {arguments.begin(), arguments.size()});
}

// ---- the game's own views on the login page

/// The kinds of view that a widget may be.
struct ViewKind {
    std::string_view type;
    const char* javaClass;
    // Whether the Java class has the text setters: a Button is a TextView in Android, an ImageView
    // is not, so `SetText` must be skipped for it.
    bool hasText;
};

constexpr std::array<ViewKind, 3> ViewKinds{{
    {"Button", "android.widget.Button", true},
    {"TextView", "android.widget.TextView", true},
    {"ImageView", "android.widget.ImageView", false},
}};

constexpr int32_t gravityCenter = 17;
constexpr int32_t wrapContent = -2;
// Layout rules: to the parent's left, right or bottom edge (each with the vertical centre as their subject), and
// centred horizontally.
constexpr int32_t alignLeft = 9;
constexpr int32_t alignRight = 11;
constexpr int32_t alignBottom = 12;
constexpr int32_t centreVertical = 15;
constexpr int32_t centreHorizontal = 14;

// Adding a half and cutting off the fraction rounds to the nearest pixel. At density 2.75 a length
// of 10 gives 27.5 + 0.5 = 28; at density 1.5 a length of 5 gives 7.5 + 0.5 = 8.
int32_t Pixels(float density, int32_t length) {
    // The host's own rounding of lengths, which the page's layout expects to the pixel.
    return static_cast<int32_t>(density * static_cast<float>(length) + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

std::shared_ptr<JavaObject> Resources(const JavaObject& activity) {
    std::shared_ptr<JavaObject> resources = activity.CallObject("getResources");
    if (!resources) throw Engine::Error("the running activity has no resources");
    return resources;
}

// The factor from density-independent units to pixels: 1.0 on a 160 dpi screen, 2.0 on a 320 dpi
// one.
float Density(const JavaObject& activity) {
    const std::shared_ptr<JavaObject> metrics = Resources(activity)->CallObject("getDisplayMetrics");
    if (!metrics) throw Engine::Error("the running activity has no display metrics");
    return metrics->GetFloat("density");
}

void SetText(const JavaObject& view, const Widget& widget) {
    // Absent text is set as an empty string. The other settings are sent only when given, so a
    // size of 0 or an absent colour leaves the view's own default.
    Call(view, "setText", {widget.text.value_or("")});
    if (widget.isGravityCenter) Call(view, "setGravity", {gravityCenter});
    // Not put through `Pixels`: Android reads this one-argument form in scaled units and applies
    // the density itself.
    if (widget.textSize != 0) Call(view, "setTextSize", {widget.textSize});
    if (widget.textColor) Call(view, "setTextColor", {QuickpassHandler::ParseColor(*widget.textColor)});
}

// Zero means "not set" for every length here. At density 2, a widget with width 100, height 0 and
// left 20 becomes 200 pixels wide, as high as its content, and sits 40 pixels from the left edge.
// With neither left nor right it is centred across the page.
std::shared_ptr<JavaObject> LayoutParams(const Widget& widget, float density) {
    const auto size = [&](int32_t length) {
        const int32_t pixels = Pixels(density, length);
        return pixels == 0 ? wrapContent : pixels;
    };
    const std::array<JavaValue, 2> sizes{size(widget.width), size(widget.height)};
    std::shared_ptr<JavaObject> params = JavaObject::New("android.widget.RelativeLayout$LayoutParams", sizes);
    if (widget.left != 0) {
        Call(*params, "addRule", {alignLeft, centreVertical});
        params->SetInt("leftMargin", Pixels(density, widget.left));
    }
    // Needs no rule of its own, because a RelativeLayout places a child at the top unless told
    // otherwise.
    if (widget.top != 0) params->SetInt("topMargin", Pixels(density, widget.top));
    if (widget.right != 0) {
        Call(*params, "addRule", {alignRight, centreVertical});
        params->SetInt("rightMargin", Pixels(density, widget.right));
    }
    if (widget.bottom != 0) {
        Call(*params, "addRule", {alignBottom, centreVertical});
        params->SetInt("bottomMargin", Pixels(density, widget.bottom));
    }
    if (widget.left == 0 && widget.right == 0) Call(*params, "addRule", {centreHorizontal});
    return params;
}

std::shared_ptr<JavaObject> Drawable(const JavaObject& activity, const std::string& name) {
    const std::shared_ptr<JavaObject> resources = Resources(activity);
    // Android looks a resource up by name, kind and package, so `name` is the bare resource name
    // without folder or file ending, and the package is the running application's.
    const std::array<JavaValue, 3> lookup{name, std::string("drawable"), Engine::Application::identifier};
    const JavaValue id = resources->CallInt("getIdentifier", lookup);
    return resources->CallObject("getDrawable", {&id, 1});
}

/// Makes the widget's view and adds it to the page; a widget of an unknown type is left out.
void AddCustomView(const JavaObject& builder, const std::shared_ptr<JavaObject>& activity, const Widget& widget,
                   Proxies& listeners) {
    // An absent type is searched for as an empty string, which matches no kind, so such a widget
    // is left out too.
    const auto kind = std::ranges::find(ViewKinds, widget.type.value_or(""), &ViewKind::type);
    if (kind == ViewKinds.end()) return;
    const JavaValue context = activity;
    const std::shared_ptr<JavaObject> view = JavaObject::New(kind->javaClass, {&context, 1});
    if (kind->hasText) SetText(*view, widget);
    // The click listener reads this tag back to tell which view was clicked.
    if (widget.viewId) Call(*view, "setTag", {*widget.viewId});
    // The density is read from the activity for each widget, so its lengths fit the screen in use
    // at that time.
    Call(*view, "setLayoutParams", {LayoutParams(widget, Density(*activity))});
    if (widget.backgroundColor)
        Call(*view, "setBackgroundColor", {QuickpassHandler::ParseColor(*widget.backgroundColor)});
    // Comes after the colour on purpose of order: both calls set the view's one background, so a
    // widget with both shows the image.
    if (widget.backgroundImage) Call(*view, "setBackground", {Drawable(*activity, *widget.backgroundImage)});
    std::unique_ptr<JavaProxy> listener = Listen(CustomViewListener::javaInterface, CustomViewRoutes);
    // Stays an empty value when the widget has no id; the call below still passes it, since the
    // Java method is found with all four arguments.
    JavaValue id;
    if (widget.viewId) id = *widget.viewId;
    Call(builder, "addCustomView", {view, id, int32_t{0}, listener->object()});
    // Moved to the caller's list last, as its object is still needed for the call above. The
    // caller keeps the list for as long as the page is installed.
    listeners.push_back(std::move(listener));
}

}  // namespace

// ---- QuickpassHandler

void QuickpassHandler::Describe(Engine::TypeBuilder<QuickpassHandler>& type) {
    // The class name and the missing-singleton line are given as properties with a getter alone,
    // each making a new string for Lua; the three fields are bound by address, so Lua works on the
    // same variables as the native side.
    type.Static("Init", &Init)
        .Static("PreFetchNumber", &PreFetchNumber)
        .Static("OnPassLogin", &OnPassLogin)
        .Static("CloseLoginAuthView", &CloseLoginAuthView)
        .Static("CheckVerifyEnable", &CheckVerifyEnable)
        .Static("SetUiConfig", &SetUiConfig)
        .Static("setIOSUiConfig", &setIOSUiConfig)
        .Static("ParseColor", &ParseColor)
        .StaticField("endAction", &endAction)
        .StaticField("YDToken", &YDToken)
        .StaticField("finished", &finished)
        .StaticProperty("sdkClass", [] { return std::string(sdkClass); })
        .StaticProperty("noSingleton", [] { return std::string(noSingleton); });
}

// Everything that can be missing is looked up before the stored singleton changes. If there is no
// activity, class or instance, the error leaves the previous singleton in place.
void QuickpassHandler::Init(const std::string& businessId, int32_t timeout, bool debug) {
    const std::shared_ptr<JavaObject> context = ApplicationContext();
    const std::shared_ptr<Engine::JavaClass> sdk = Engine::JavaClass::Find(sdkClass);
    if (!sdk) throw Engine::Error("Java has no class {}", sdkClass);
    std::shared_ptr<JavaObject> singleton = sdk->CallStaticObject("getInstance");
    if (!singleton) throw Engine::Error("{} has no instance", sdkClass);
    objQuickLogin = std::move(singleton);
    // The SDK is initialised before its debug mode and timeout are set. The timeout is passed on
    // as given, with no conversion.
    Call(*objQuickLogin, "init", {context, businessId});
    Call(*objQuickLogin, "setDebugMode", {debug});
    Call(*objQuickLogin, "setPrefetchNumberTimeout", {timeout});
}

void QuickpassHandler::PreFetchNumber() {
    // The listener is made only when there is a singleton; otherwise nothing would ever answer and
    // its proxy would stay in `Requests`.
    if (const JavaObject* sdk = Singleton())
        Call(*sdk, "prefetchMobileNumber", {ListenOnce(QuickpassPreCallback::javaInterface, NumberRoutes)});
}

// Returns once the request is handed over. The result comes later through `TokenRoutes`, where
// success and error also close the page.
void QuickpassHandler::OnPassLogin() {
    if (const JavaObject* sdk = Singleton())
        Call(*sdk, "onePass", {ListenOnce(QuickpassCallback::javaInterface, TokenRoutes)});
}

void QuickpassHandler::CloseLoginAuthView() {
    if (const JavaObject* sdk = Singleton()) sdk->Call("quitActivity");
}

// Without a singleton the answer is false, after the line that says so. With one, codes 4 and 5
// give false and any other code true; a missing activity or context is an error, not a false.
bool QuickpassHandler::CheckVerifyEnable() {
    const JavaObject* sdk = Singleton();
    if (!sdk) return false;
    const JavaValue context = ApplicationContext();
    const int32_t network = sdk->CallInt("checkNetWork", {&context, 1});
    return network != 4 && network != 5;
}

// The new listeners are collected in a local list and replace the installed ones only at the end.
// If a step throws, the list is dropped and the proxies of the page before stay as they were.
void QuickpassHandler::SetUiConfig(const QuickpassUiConfig& uiConfig) {
    // Nothing is built for a page that no SDK would show.
    const JavaObject* sdk = Singleton();
    if (!sdk) return;
    const std::shared_ptr<JavaObject> builder =
        JavaObject::New("com.netease.nis.quicklogin.helper.UnifyUiConfig$Builder");
    // The page's general settings go on the builder first; the click listener and the widgets are
    // added to the same builder after them.
    uiConfig.ApplyTo(*builder);
    Proxies listeners;
    listeners.push_back(Listen(ClickEventListener::javaInterface, ClickRoutes));
    Call(*builder, "setClickEventListener", {listeners.back()->object()});
    const std::shared_ptr<JavaObject> activity = RunningActivity();
    // Widgets are added in the order of the configuration, each adding its own proxy to
    // `listeners`; one of an unknown type adds none.
    for (const Widget& widget : uiConfig.widgets) AddCustomView(*builder, activity, widget, listeners);
    const JavaValue context = ApplicationContext();
    Call(*sdk, "setUnifyUiConfig", {builder->CallObject("build", {&context, 1})});
    // Lets the former page's proxies go, and only now that the SDK has the new configuration.
    Page() = std::move(listeners);
}

// Accepted from Lua and ignored; the page is configured through `SetUiConfig`.
void QuickpassHandler::setIOSUiConfig(const std::optional<std::string>&) {}

// Gives Android's packed colour, alpha in the top byte, as a signed number: "#FF0000" becomes
// 0xFFFF0000, which is -65536. Most opaque colours are therefore negative, and that is no sign of
// failure.
int32_t QuickpassHandler::ParseColor(const std::string& colorStr) {
    const std::shared_ptr<Engine::JavaClass> color = Engine::JavaClass::Find("android.graphics.Color");
    if (!color) throw Engine::Error("Java has no class android.graphics.Color");
    const JavaValue text = colorStr;
    return color->CallStaticInt("parseColor", {&text, 1});
}

// ---- the listeners

void QuickpassCallback::Describe(Engine::TypeBuilder<QuickpassCallback>& type) {
    // These names serve calls from Lua. Calls from the SDK find the same methods through
    // `TokenRoutes`, so a renamed method has to be changed in both places.
    type.Constructor<>()
        .Method("onGetTokenSuccess", &QuickpassCallback::onGetTokenSuccess)
        .Method("onGetTokenError", &QuickpassCallback::onGetTokenError)
        .Method("onCancelGetToken", &QuickpassCallback::onCancelGetToken);
}

// The token and the access code are a login: they stay out of the log.
void QuickpassCallback::onGetTokenSuccess(const std::optional<std::string>&, const std::optional<std::string>&) const {
    Engine::Log::Info("onGetTokenSuccess");
    // The page is closed from here, through the singleton.
    QuickpassHandler::CloseLoginAuthView();
}

// Only the message is logged; the first string is left out. The page is closed as it is after a
// success.
void QuickpassCallback::onGetTokenError(const std::optional<std::string>&,
                                        const std::optional<std::string>& msg) const {
    Engine::Log::Info("onGetTokenError" + msg.value_or(""));
    QuickpassHandler::CloseLoginAuthView();
}

// Writes its line only; unlike the other two answers it sends no command to close the page.
void QuickpassCallback::onCancelGetToken() const { Engine::Log::Info("onCancelGetToken"); }

void QuickpassPreCallback::Describe(Engine::TypeBuilder<QuickpassPreCallback>& type) {
    type.Constructor<>()
        .Method("onGetMobileNumberSuccess", &QuickpassPreCallback::onGetMobileNumberSuccess)
        .Method("onGetMobileNumberError", &QuickpassPreCallback::onGetMobileNumberError);
}

// Neither the token nor the masked number is logged.
void QuickpassPreCallback::onGetMobileNumberSuccess(const std::optional<std::string>&,
                                                    const std::optional<std::string>&) const {
    Engine::Log::Info("onGetMobileNumberSuccess");
}

// Leaves the login page alone, unlike a token error: a pre-fetch asks only for the number.
void QuickpassPreCallback::onGetMobileNumberError(const std::optional<std::string>&,
                                                  const std::optional<std::string>& msg) const {
    Engine::Log::Info("onGetMobileNumberError" + msg.value_or(""));
}

void ClickEventListener::Describe(Engine::TypeBuilder<ClickEventListener>& type) {
    type.Constructor<>().Method("onClick", &ClickEventListener::onClick);
}

void ClickEventListener::onClick(int32_t viewType, int32_t code) const {
    // Both numbers are written as the SDK sent them: the clicked view's type, then the state of
    // the agreement checkbox. A call with 2 and 1 ends in "为：1".
    Engine::Log::Info("被点击的view为：{}协议复选框状态为：{}", viewType, code);
}

// The first object is not used; the clicked view is the second.
void CustomViewListener::onClick(const std::shared_ptr<JavaObject>&, const std::shared_ptr<JavaObject>& view) const {
    // A view made without an id has no tag; its click is still told.
    std::shared_ptr<JavaObject> tag = view ? view->CallObject("getTag") : nullptr;
    // `toString` is asked of the Java object, so the tag need not be a string. A view tagged
    // "help" adds "help" to the line; with no view, no tag or no text the line stands alone.
    Engine::Log::Info("自定义view被点击" + (tag ? tag->CallString("toString").value_or("") : std::string()));
}

}  // namespace SDKS
