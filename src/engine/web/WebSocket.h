#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

/// Where a WebSocket connection stands. Scripts see these numbers.
enum class WebSocketState {
    None = 0,
    Connecting = 1,
    Open = 2,
    CloseSent = 3,
    CloseReceived = 4,
    Closed = 5,
    Aborted = 6
};

std::string_view NameOf(WebSocketState state);

enum class WebSocketMessageType { Text = 0, Binary = 1, Close = 2 };

/// What one receive put into the caller's buffer.
struct WebSocketReceiveResult {
    size_t count = 0;
    WebSocketMessageType messageType = WebSocketMessageType::Binary;
    bool endOfMessage = false;
};

/// A client of one WebSocket connection, over ws:// or wss://. A secure connection trusts the system's certificate
/// store, or only the file that SSL_CERT_FILE names, and checks that the certificate is the host's.
///
/// Any thread may call it. Each operation returns at once; its work, name look-up included, and its completion run
/// on the web layer's own thread, never on the caller's. A misuse, such as a send before the connection is open,
/// throws at once instead. One receive and one close may be under way at a time; sends queue up in order, and a close
/// waits for the sends that were queued before it.
class WebSocket {
public:
    /// Empty when the operation succeeded, else what went wrong.
    using Done = std::function<void(const std::string& error)>;
    using Received = std::function<void(const std::string& error, const WebSocketReceiveResult& result)>;

    WebSocket();
    /// Aborts the connection.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    WebSocketState state() const;

    /// Once only, from None. A URL that is not ws:// or wss:// throws, and the state stays None. A failed connection
    /// ends Closed, or Aborted when it was aborted.
    void Connect(const std::string& url, Done done);
    /// Fills the start of `buffer`, which must outlive the completion, from the message that is arriving. A longer
    /// message takes several receives. A close from the peer gives the type Close, and the state Closed.
    void Receive(std::span<char> buffer, Received done);
    /// Sends `data` as a binary message, or as a part of one when `endOfMessage` is false. Only while Open or
    /// CloseReceived.
    void Send(std::string data, bool endOfMessage, Done done = nullptr);
    /// Sends a close with this status and waits for the peer's, a few seconds at most. From Open, CloseReceived or
    /// CloseSent; it ends Closed.
    void Close(uint16_t status, std::string description, Done done);
    /// Drops the connection at once. What is under way fails. The state becomes Aborted, unless it is Closed.
    void Abort();
    /// Aborts, and makes the client unusable: every operation but `state` throws from now on.
    void Release();

    /// Stops the web layer's thread. Connections that are closing have `grace` to finish; then every connection is
    /// aborted. This runs by itself when the process exits, and the thread starts again when it is next needed.
    static void Shutdown(std::chrono::milliseconds grace = std::chrono::seconds(1));

    /// What the web layer's thread works on.
    class Connection;

private:
    std::shared_ptr<Connection> m_connection;
};

}  // namespace Engine
