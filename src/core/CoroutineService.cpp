/*
 * Turns delays, frame counts, predicates and web requests into routines that wait and then call
 * back. The waits find the component they run on through `instance()`, and hand out the handle
 * that `StartRoutine` returns, which `StopCoroutin` takes back. Waits on a single engine condition
 * share `StartWait` and `YieldWait`; frame counts, web requests and waits on another routine each
 * have a coroutine of their own. A callback runs as the last step of its routine, so ending the
 * routine earlier drops it.
 */
#include "core/CoroutineService.h"

#include "engine/assets/Texture.h"
#include "engine/base/Error.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace XFramework::Service {
namespace {

using Engine::Action;
using Engine::Routine;

// Both parameters are taken by value so that they live in the coroutine's frame. `StartWait`
// passes a wait that is often a temporary, and a reference to it would dangle once the routine is
// suspended.
Routine YieldWait(Engine::Wait wait, Action callback) {
    co_await wait;
    callback();
}

Routine YieldWaitForFrames(int frames, Action callback) {
    // A count of 2 awaits a frame with `frames` at 2 and again at 1, then calls back; 0 or a
    // negative count skips the loop and awaits nothing.
    for (; frames > 0; --frames) co_await Engine::NextFrame();
    callback();
}

/// Ends the request with the routine that waits for it, however that ends.
struct DisposeOnExit {
    explicit DisposeOnExit(Engine::Ref<Engine::WebRequest> sent) : request(std::move(sent)) {}
    // A copy would dispose the same request a second time.
    DisposeOnExit(const DisposeOnExit&) = delete;
    // The guard is a local of the coroutine, so this runs when the callback returns or throws, and
    // also when the frame is destroyed while suspended. The request must not be null.
    ~DisposeOnExit() { request->Dispose(); }
    Engine::Ref<Engine::WebRequest> request;
};

Routine YieldWaitForWWW(std::string url, Engine::Delegate<void(Engine::WebRequest&)> callback) {
    // The guard holds the request before it is sent, so an exception from the sending still
    // disposes it.
    const DisposeOnExit sent{Engine::WebRequest::Get(std::move(url))};
    sent.request->SendWebRequest();
    co_await Engine::Ref<Engine::Waitable>(sent.request);
    // No outcome is checked here, so the callback has to look for failure itself. It must also
    // copy out what it wants to keep, since leaving this scope disposes the request.
    callback(*sent.request);
}

Routine YieldWaitForWWWImage(std::string url, Engine::Delegate<void(Engine::WebRequest&, Engine::Texture*)> callback) {
    const DisposeOnExit sent{Engine::WebRequest::GetTexture(std::move(url))};
    sent.request->SendWebRequest();
    co_await Engine::Ref<Engine::Waitable>(sent.request);
    // `pictures` below is a bare pointer into this handler; the reference keeps the handler alive
    // until the callback has returned.
    const Engine::Ref<Engine::DownloadHandler> handler = sent.request->downloadHandler;
    // The cast gives null for a missing handler as well as for one of another type, and the
    // callback then gets a null texture.
    const auto* pictures = dynamic_cast<const Engine::TextureDownloadHandler*>(handler.Get());
    callback(*sent.request, pictures ? pictures->texture() : nullptr);
}

// The host must outlast scene changes, or a scene load would take the waits running on it along
// with the object.
CoroutineService& CreateHost(std::string name) {
    Engine::SceneObject& object = Engine::SceneObject::Create(std::move(name));
    object.KeepAcrossScenes();
    return object.AddComponent<CoroutineService>();
}

}  // namespace

// The strings are the names that scripts use, so they have to keep their spelling even if a C++
// method is renamed. Reading the property "instance" runs the getter, which may create the host.
void CoroutineService::Describe(Engine::TypeBuilder<CoroutineService>& type) {
    type.Static("Init", &Init)
        .StaticProperty("instance", &instance)
        .Property("servicename", &CoroutineService::servicename)
        .Static("Execute", &Execute)
        .Static("WaitForCoroutine", &WaitForCoroutine)
        .Static("WaitForSeconds", &WaitForSeconds)
        .Static("WaitForSecondsRealtime", &WaitForSecondsRealtime)
        .Static("WaitForEndOfFrame", &WaitForEndOfFrame)
        .Static("WaitForNextFrame", &WaitForNextFrame)
        .Static("WaitForFrames", &WaitForFrames)
        .Static("WaitForFixedUpdate", &WaitForFixedUpdate)
        .Static("WaitForWWW", &WaitForWWW)
        .Static("WaitForWWWImage", &WaitForWWWImage)
        .Static("WaitWhile", &WaitWhile)
        .Static("WaitUntil", &WaitUntil)
        .Static("StopCoroutin", &StopCoroutin)
        .Static("StopAllCoroutins", &StopAllCoroutins);
}

// Belongs before the first wait: it replaces `s_Instance` whatever it held, and the stop calls
// reach only the host that is current.
void CoroutineService::Init() { s_Instance = CreateHost("CoroutineService"); }

CoroutineService& CoroutineService::instance() {
    // Holds before the first use and again after the host has been destroyed; the new host starts
    // with no routines.
    if (!s_Instance) {
        CoroutineService& host = CreateHost("CoroutineExecutor");
        host.sceneObject().hidden = true;
        s_Instance = host;
    }
    return *s_Instance;
}

CoroutineService::Handle CoroutineService::Execute(Routine routine) {
    return instance().StartRoutine(std::move(routine));
}

CoroutineService::Handle CoroutineService::WaitForCoroutine(Routine routine, Action callback) {
    // Checked before any coroutine is made, so the error reaches the caller directly and not a
    // routine already under way.
    if (!routine) throw Engine::Error("there is no routine to wait for");
    CoroutineService& host = instance();
    return host.StartRoutine(host.YieldWaitForCoroutine(std::move(routine), std::move(callback)));
}

// Two routines share this host: the inner one, and this one waiting on its handle. The caller
// holds the handle of this one, while `StopAllCoroutins` ends both.
Routine CoroutineService::YieldWaitForCoroutine(Routine routine, Action callback) {
    // The inner routine runs on its own, so that stopping this wait leaves it running.
    const Engine::Ref<Engine::Waitable> inner = StartRoutine(std::move(routine));
    co_await inner;
    callback();
}

CoroutineService::Handle CoroutineService::WaitForSeconds(float delay, Action callback) {
    return StartWait(Engine::Seconds(delay), std::move(callback));
}

CoroutineService::Handle CoroutineService::WaitForSecondsRealtime(float delay, Action callback) {
    return StartWait(Engine::RealSeconds(delay), std::move(callback));
}

CoroutineService::Handle CoroutineService::WaitForEndOfFrame(Action callback) {
    return StartWait(Engine::EndOfFrame(), std::move(callback));
}

CoroutineService::Handle CoroutineService::WaitForNextFrame(Action callback) {
    return StartWait(Engine::NextFrame(), std::move(callback));
}

// A count of 1 awaits one `NextFrame`, just as `WaitForNextFrame` does.
CoroutineService::Handle CoroutineService::WaitForFrames(int frames, Action callback) {
    return instance().StartRoutine(YieldWaitForFrames(frames, std::move(callback)));
}

CoroutineService::Handle CoroutineService::WaitForFixedUpdate(Action callback) {
    return StartWait(Engine::FixedStep(), std::move(callback));
}

CoroutineService::Handle CoroutineService::WaitForWWW(std::string url,
                                                      Engine::Delegate<void(Engine::WebRequest&)> callback) {
    return instance().StartRoutine(YieldWaitForWWW(std::move(url), std::move(callback)));
}

CoroutineService::Handle CoroutineService::WaitForWWWImage(
    std::string url, Engine::Delegate<void(Engine::WebRequest&, Engine::Texture*)> callback) {
    return instance().StartRoutine(YieldWaitForWWWImage(std::move(url), std::move(callback)));
}

// Whatever the predicate captures must stay valid until the wait ends or is stopped, not just for
// this call.
CoroutineService::Handle CoroutineService::WaitWhile(Engine::Delegate<bool()> predicate, Action callback) {
    return StartWait(Engine::WaitWhile(std::move(predicate)), std::move(callback));
}

CoroutineService::Handle CoroutineService::WaitUntil(Engine::Delegate<bool()> predicate, Action callback) {
    return StartWait(Engine::WaitUntil(std::move(predicate)), std::move(callback));
}

// With no live host, `instance()` makes one even for a stop call.
void CoroutineService::StopCoroutin(const Handle& routine) { instance().StopRoutine(routine); }

void CoroutineService::StopAllCoroutins() { instance().StopAllRoutines(); }

CoroutineService::Handle CoroutineService::StartWait(const Engine::Wait& wait, Action callback) {
    return instance().StartRoutine(YieldWait(wait, std::move(callback)));
}

}  // namespace XFramework::Service
