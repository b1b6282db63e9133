#pragma once

#include <string>

#include "core/IService.h"
#include "engine/web/WebRequest.h"
#include "engine/world/Component.h"

namespace Engine {
class Texture;
}  // namespace Engine

namespace XFramework::Service {

/// The host of the routines and one-shot waits that the shell and Lua start. They all run on one component, so that
/// one call stops them all.
class CoroutineService : public Engine::Component, public IService {
public:
    using Handle = Engine::Ref<Engine::RoutineHandle>;

    static void Describe(Engine::TypeBuilder<CoroutineService>& type);

    /// Makes the service object "CoroutineService", whose component becomes the host.
    static void Init();
    /// The host. While there is no live one, a hidden object "CoroutineExecutor" is made to carry it.
    static CoroutineService& instance();
    std::string_view servicename() const override { return "CoroutineService"; }

    static Handle Execute(Engine::Routine routine);
    /// Starts the routine as a routine of its own, and calls back once it has ended.
    static Handle WaitForCoroutine(Engine::Routine routine, Engine::Action callback);
    static Handle WaitForSeconds(float delay, Engine::Action callback);
    static Handle WaitForSecondsRealtime(float delay, Engine::Action callback);
    /// After this frame has been drawn.
    static Handle WaitForEndOfFrame(Engine::Action callback);
    static Handle WaitForNextFrame(Engine::Action callback);
    /// In the routine step of the frame that comes `frames` frames after this one; at once for 0 or less.
    static Handle WaitForFrames(int frames, Engine::Action callback);
    static Handle WaitForFixedUpdate(Engine::Action callback);
    /// Sends a GET request and hands it over once it has ended, failed or not; it is disposed when the callback
    /// returns, and when the wait is stopped.
    static Handle WaitForWWW(std::string url, Engine::Delegate<void(Engine::WebRequest&)> callback);
    /// As `WaitForWWW`, with the answer made a texture; the texture is null when the answer is no picture.
    static Handle WaitForWWWImage(std::string url,
                                  Engine::Delegate<void(Engine::WebRequest&, Engine::Texture*)> callback);
    /// The predicate is asked once a frame, from the next frame on.
    static Handle WaitWhile(Engine::Delegate<bool()> predicate, Engine::Action callback);
    static Handle WaitUntil(Engine::Delegate<bool()> predicate, Engine::Action callback);
    /// A stopped wait never calls back.
    static void StopCoroutin(const Handle& routine);
    static void StopAllCoroutins();

private:
    static Handle StartWait(const Engine::Wait& wait, Engine::Action callback);

    Engine::Routine YieldWaitForCoroutine(Engine::Routine routine, Engine::Action callback);

    static inline Engine::Ref<CoroutineService> s_Instance;
};

}  // namespace XFramework::Service
