#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IService.h"
#include "engine/web/WebSocket.h"
#include "engine/world/Component.h"

namespace XFramework::Service {

/// The game's one WebSocket connection to its server. Scripts connect, send binary messages, and hear what arrives and
/// each change of state through callbacks on the main thread, at most one received buffer a frame. Every buffer is
/// `maxLength` bytes, zero after what arrived; a longer message comes as several.
///
/// Receiving runs on the web layer's thread and hands its buffers over through a synchronised queue. All state is
/// static; the component is the service object "WebSocketService", which delivers each frame and closes the
/// connection when the application quits.
class WebSocketService : public Engine::Component, public IService {
public:
    using Bytes = std::string;

    static void Describe(Engine::TypeBuilder<WebSocketService>& type);

    /// Makes the service object, unless one lives already.
    static void Init();
    std::string_view servicename() const override { return "WebSocketService"; }

    /// A new client becomes the current socket and starts to connect; an earlier one is left as it is.
    static void StartConnect(const std::string& url);
    /// Starts sending `data` as one binary message, unless there is no socket or it is closing or closed. A socket
    /// that is not yet open refuses it with an error.
    static void SendMessage(const Bytes& data);
    /// Closes the current socket with status 1000, then aborts and releases it. The socket stays current, so that its
    /// last state is still reported.
    static void CloseAsync();

    static int32_t maxLength();
    /// Takes effect with the next receive. Below 1 is an error: a receive into no room would never end.
    static void SetMaxLength(int32_t length);

    static const Engine::Delegate<void(Bytes)>& onReceive();
    static void SetOnReceive(Engine::Delegate<void(Bytes)> callback);
    static const Engine::Action& onConnected();
    static void SetOnConnected(Engine::Action callback);
    static const Engine::Delegate<void(int32_t)>& onConnectStateChanged();
    static void SetOnConnectStateChanged(Engine::Delegate<void(int32_t)> callback);

private:
    /// The per-frame delivery.
    void Update() override;
    void OnApplicationQuit() override;

    static WebSocketService& Host();
    Engine::Routine YieldConnect(std::shared_ptr<Engine::WebSocket> client, std::string url);
};

}  // namespace XFramework::Service
