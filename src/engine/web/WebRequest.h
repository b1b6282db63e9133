#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/DownloadHandler.h"
#include "engine/world/Routine.h"

namespace Engine {

/// One part of a multipart form: a field, or a file when it has a file name.
struct FormPart {
    std::string name;
    std::string data;
    std::string fileName;
    std::string contentType;
};

/// An HTTP or HTTPS request. It runs on its own once sent and is stepped by the frame, so nothing that it does
/// holds a frame up; its handler is called on the main thread. A routine can wait for it.
///
/// Certificates are checked against the system's store, or the file that SSL_CERT_FILE names. Redirects are
/// followed to http and https only.
class WebRequest final : public Waitable {
public:
    enum class Result { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

    static void Describe(TypeBuilder<WebRequest>& type);

    static Ref<WebRequest> Get(std::string url);
    static Ref<WebRequest> Head(std::string url);
    /// A GET whose answer becomes a texture: see `TextureDownloadHandler`.
    static Ref<WebRequest> GetTexture(std::string url);
    /// A URL-encoded form of these fields, in this order.
    static Ref<WebRequest> Post(std::string url, const std::vector<std::pair<std::string, std::string>>& form);
    static Ref<WebRequest> Post(std::string url, std::vector<FormPart> multipart);

    WebRequest(std::string method, std::string url);
    ~WebRequest() override;

    void SetRequestHeader(const std::string& name, const std::string& value);
    /// The body to send, for methods that send one.
    void SetUpload(std::string body, std::string contentType);

    /// Starts the transfer; it progresses in each frame from now on. A request is sent once.
    void SendWebRequest();
    /// Ends a transfer that is still running, as a failure.
    void Abort();
    /// Aborts, and lets go of the handler.
    void Dispose();

    const std::string& url() const { return m_url; }
    const std::string& method() const { return m_method; }
    bool isDone() const { return m_result != Result::InProgress; }
    Result result() const { return m_result; }
    /// The status of the final answer; 0 while none has arrived.
    int64_t responseCode() const { return m_responseCode; }
    /// What went wrong, in words; empty on success.
    const std::string& error() const { return m_error; }
    uint64_t downloadedBytes() const { return m_downloaded; }
    float downloadProgress() const;
    /// A header of the final answer, by its name in any letter case.
    std::optional<std::string> GetResponseHeader(const std::string& name) const;

    bool KeepWaiting() override { return m_sent && !isDone(); }

    Ref<DownloadHandler> downloadHandler;
    /// Seconds that the whole transfer may last; 0 or less for no limit.
    int timeout = 0;

    /// A transfer that receives nothing for this long has stalled for good, and fails.
    static inline int stallSeconds = 30;

private:
    struct Transfer;
    class Transfers;

    void SetTransferOptions(Transfer& transfer);
    /// The body comes first: it may add the header of its content type.
    void SetBody(Transfer& transfer);
    void SetHeaders(Transfer& transfer);
    void StartResponse();
    bool TakeData(std::span<const char> incoming);
    void Finish(Result result, std::string error);

    std::string m_method;
    std::string m_url;
    std::vector<std::string> m_requestHeaders;
    std::optional<std::string> m_upload;
    std::string m_uploadType;
    std::vector<FormPart> m_multipart;

    std::unique_ptr<Transfer> m_transfer;
    std::vector<std::pair<std::string, std::string>> m_responseHeaders;
    bool m_sent = false;
    bool m_responseStarted = false;
    bool m_stopped = false;
    Result m_result = Result::InProgress;
    int64_t m_responseCode = 0;
    std::string m_error;
    uint64_t m_downloaded = 0;
    int64_t m_expected = -1;
};

}  // namespace Engine
