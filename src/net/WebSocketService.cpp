#include "net/WebSocketService.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace XFramework::Service {
namespace {

using Bytes = WebSocketService::Bytes;
using Engine::Log;
using Engine::WebSocket;
using Engine::WebSocketState;

/// Received buffers on their way from the web layer's thread to the main thread.
class ReceiveQueue {
public:
    void Push(Bytes buffer) {
        const std::scoped_lock lock(m_mutex);
        m_buffers.push_back(std::move(buffer));
    }

    std::optional<Bytes> Pop() {
        const std::scoped_lock lock(m_mutex);
        if (m_buffers.empty()) return std::nullopt;
        Bytes oldest = std::move(m_buffers.front());
        m_buffers.pop_front();
        return oldest;
    }

private:
    std::mutex m_mutex;
    std::deque<Bytes> m_buffers;
};

/// What the receive loops share with the main thread.
struct Shared {
    ReceiveQueue receiveDataList;
    std::atomic<int32_t> maxLength = 1024;
};

/// The rest, which only the main thread touches.
struct MainState {
    std::shared_ptr<WebSocket> socket;
    WebSocketState curState = WebSocketState::None;
    Engine::Delegate<void(Bytes)> onReceive;
    Engine::Action onConnected;
    Engine::Delegate<void(int32_t)> onConnectStateChanged;
    Engine::Ref<WebSocketService> host;
};

Shared& TheShared() {
    static Engine::Immortal<Shared> shared;
    return *shared;
}

MainState& TheState() {
    static Engine::Immortal<MainState> state;
    return *state;
}

/// How a connect ended, handed from the web layer's thread to the connect routine.
struct ConnectOutcome {
    void Finish(std::string why) {
        error = std::move(why);
        done.store(true, std::memory_order_release);
    }
    bool finished() const { return done.load(std::memory_order_acquire); }

    std::string error;
    std::atomic<bool> done = false;
};

/// Runs a callback into the scripts; what it throws is logged, and the caller goes on.
template <class Call>
void LoggingErrors(Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        const auto* script = dynamic_cast<const Engine::ScriptError*>(&error);
        Log::Write(Engine::LogType::Error, error.what(), script ? std::string_view(script->trace()) : "");
    }
}

void Deliver(Bytes buffer) {
    LoggingErrors([&] { TheState().onReceive(std::move(buffer)); });
}

void Report(WebSocketState state) {
    LoggingErrors([&] { TheState().onConnectStateChanged(static_cast<int32_t>(state)); });
}

/// One turn of a receive loop. The first runs on the main thread, each later one on the web layer's thread as the
/// receive before it completes. A fresh buffer each time, since the one before may be on its way to the scripts.
void ReceiveNext(const std::shared_ptr<WebSocket>& client) {
    if (client->state() != WebSocketState::Open) return;
    const auto buffer = std::make_shared<Bytes>(static_cast<size_t>(TheShared().maxLength.load()), '\0');
    const auto received = [client, buffer](const std::string& error, const Engine::WebSocketReceiveResult& result) {
        if (!error.empty())
            Log::Warning(error);
        else if (client->state() == WebSocketState::Open && result.messageType != Engine::WebSocketMessageType::Close &&
                 result.count > 0)
            TheShared().receiveDataList.Push(std::move(*buffer));
        ReceiveNext(client);
    };
    try {
        client->Receive(*buffer, received);
    } catch (const std::exception& error) {
        // Refused only by a client that has just left the Open state, which ends the loop anyway.
        Log::Warning(error.what());
    }
}

}  // namespace

void WebSocketService::Describe(Engine::TypeBuilder<WebSocketService>& type) {
    type.Static("Init", &Init)
        .Property("servicename", &WebSocketService::servicename)
        .Static("StartConnect", &StartConnect)
        .Static("SendMessage", &SendMessage)
        .Static("CloseAsync", &CloseAsync)
        .StaticProperty("maxLength", &maxLength, &SetMaxLength)
        .StaticProperty("onReceive", &onReceive, &SetOnReceive)
        .StaticProperty("onConnected", &onConnected, &SetOnConnected)
        .StaticProperty("onConnectStateChanged", &onConnectStateChanged, &SetOnConnectStateChanged);
}

void WebSocketService::Init() { Host(); }

WebSocketService& WebSocketService::Host() {
    // Scripts may connect before the application has started the service; both then share one object.
    Engine::Ref<WebSocketService>& host = TheState().host;
    if (!host) {
        Engine::SceneObject& object = Engine::SceneObject::Create("WebSocketService");
        object.KeepAcrossScenes();
        host = object.AddComponent<WebSocketService>();
    }
    return *host;
}

void WebSocketService::StartConnect(const std::string& url) {
    WebSocketService& host = Host();
    MainState& state = TheState();
    state.socket = std::make_shared<WebSocket>();
    state.curState = WebSocketState::None;
    host.StartRoutine(host.YieldConnect(state.socket, url));
}

Engine::Routine WebSocketService::YieldConnect(std::shared_ptr<WebSocket> client, std::string url) {
    const auto outcome = std::make_shared<ConnectOutcome>();
    try {
        client->Connect(url, [outcome](const std::string& error) { outcome->Finish(error); });
    } catch (const std::exception& error) {
        outcome->Finish(error.what());
    }
    const Engine::WaitUntil connected([outcome] { return outcome->finished(); });
    co_await connected;
    if (!outcome->error.empty()) Log::Warning(outcome->error);

    // A later connect has taken over; this client is left to itself.
    if (TheState().socket != client) co_return;
    const WebSocketState now = client->state();
    if (now == WebSocketState::Open) {
        LoggingErrors([] { TheState().onConnected(); });
    } else {
        Log::Info("链接断开" + std::string(Engine::NameOf(now)));
        Report(WebSocketState::Closed);
    }
    ReceiveNext(client);
}

void WebSocketService::SendMessage(const Bytes& data) {
    const std::shared_ptr<WebSocket>& socket = TheState().socket;
    if (!socket) return;
    const WebSocketState now = socket->state();
    if (now == WebSocketState::Closed || now == WebSocketState::Aborted || now == WebSocketState::CloseSent) return;
    // Any other state that is not open refuses, and says so to the caller; a failure once sending has begun is
    // not reported.
    socket->Send(data, true);
}

void WebSocketService::CloseAsync() {
    const std::shared_ptr<WebSocket> client = TheState().socket;
    if (!client) return;
    const auto end = [client](const std::string& error) {
        if (!error.empty()) Log::Warning(error);
        client->Abort();
        client->Release();
    };
    try {
        client->Close(1000, "", end);
    } catch (const std::exception& error) {
        end(error.what());
    }
}

int32_t WebSocketService::maxLength() { return TheShared().maxLength; }

void WebSocketService::SetMaxLength(int32_t length) {
    if (length < 1) throw Engine::Error("WebSocketService.maxLength must be at least 1, not {}", length);
    TheShared().maxLength = length;
}

const Engine::Delegate<void(Bytes)>& WebSocketService::onReceive() { return TheState().onReceive; }
void WebSocketService::SetOnReceive(Engine::Delegate<void(Bytes)> callback) {
    TheState().onReceive = std::move(callback);
}
const Engine::Action& WebSocketService::onConnected() { return TheState().onConnected; }
void WebSocketService::SetOnConnected(Engine::Action callback) { TheState().onConnected = std::move(callback); }
const Engine::Delegate<void(int32_t)>& WebSocketService::onConnectStateChanged() {
    return TheState().onConnectStateChanged;
}
void WebSocketService::SetOnConnectStateChanged(Engine::Delegate<void(int32_t)> callback) {
    TheState().onConnectStateChanged = std::move(callback);
}

void WebSocketService::Update() {
    MainState& state = TheState();
    if (!state.socket) return;
    // The state is read before the queue: every buffer that came before a change of state is then in the queue, and
    // goes out before the change is reported.
    const WebSocketState now = state.socket->state();
    if (std::optional<Bytes> buffer = TheShared().receiveDataList.Pop()) return Deliver(std::move(*buffer));
    if (now == state.curState) return;
    state.curState = now;
    // Whatever is still queued arrived before the close, so it goes first. Each buffer is guarded alone, so that a
    // failing callback loses neither the others nor the report.
    if (now == WebSocketState::Closed) {
        while (std::optional<Bytes> buffer = TheShared().receiveDataList.Pop()) Deliver(std::move(*buffer));
    }
    Report(now);
}

void WebSocketService::OnApplicationQuit() { CloseAsync(); }

}  // namespace XFramework::Service
