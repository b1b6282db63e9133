/*
 * Runs HTTP requests on libcurl's multi interface, a slice in each frame. `SendWebRequest` sets up
 * an easy handle and gives it to the shared `Transfers`, whose `Step` lets curl call `OnHeader`
 * and `OnBody`. These store the headers and pass the body to the download handler, and `Finish`
 * settles the result and releases the transfer. curl does not allow its handles to be added or
 * removed from inside its callbacks, so a transfer that finishes during a step is set aside and
 * dropped after it.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/Frame.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;

/// How long the transfers may take of one frame. A transfer that has used it up waits for the next frame, with
/// what it has received kept aside, so a fast download cannot make a frame late.
constexpr auto FrameBudget = std::chrono::microseconds(1000);

/// The size of the blocks read from a connection when the handler does not choose one.
constexpr long DefaultReadSize = 256 << 10;

// These hand curl's objects back to curl's own functions, which plain `delete` could not replace.
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

}  // namespace

/// What a sent request holds of the transfer library.
struct WebRequest::Transfer {
    std::unique_ptr<CURL, EasyDeleter> easy{curl_easy_init()};
    std::unique_ptr<curl_slist, ListDeleter> headers;
    std::unique_ptr<curl_mime, MimeDeleter> mime;
    // curl writes here through the address it was given, so a `Transfer` has to stay where it was
    // allocated; moving the `unique_ptr` that owns it does not disturb that.
    char errorText[CURL_ERROR_SIZE] = {};
    bool running = false;
    // Set by `OnBody` when the frame's budget is used up, and cleared by `ResumePaused`.
    bool paused = false;

    static size_t OnBody(char* data, size_t, size_t length, void* user);
    static size_t OnHeader(char* data, size_t, size_t length, void* user);
};

/// The running transfers, all on one multi handle, which the frame steps in its host phase. Nothing here waits:
/// name look-ups run on the library's own threads.
class WebRequest::Transfers {
public:
    static Transfers& Instance() {
        static Immortal<Transfers> transfers;
        return *transfers;
    }

    // The first request that is sent creates this object, and with it the hook that runs `Step` in
    // the frame.
    Transfers() : m_multi(curl_multi_init()) {
        if (!m_multi) throw Error("the web transfers cannot start");
        Frame::On(Frame::Phase::Host, [] { Instance().Step(); });
    }

    void Add(WebRequest& request, CURL* easy) {
        // Comes before the entry in the list, so that a failure leaves no request there that curl
        // does not know.
        if (curl_multi_add_handle(m_multi.get(), easy) != CURLM_OK) throw Error("{} cannot be sent", request.url());
        m_running.emplace_back(&request);
    }

    /// Takes a transfer out of the handle. Inside a call of the library that waits until the call has returned.
    void Remove(WebRequest& request, std::unique_ptr<Transfer> transfer) {
        std::erase_if(m_running, [&](const Ref<WebRequest>& each) { return each == &request; });
        if (m_stepping) {
            m_removed.push_back(std::move(transfer));
        } else {
            // The handle must leave the multi handle before `transfer` is freed at the end of this
            // call.
            curl_multi_remove_handle(m_multi.get(), transfer->easy.get());
        }
    }

    // All transfers share the one start time that `Step` sets, so the budget is for all of them
    // together. It is looked at before a block is taken, and a block that has been started is
    // completed.
    bool OverBudget() const { return Clock::now() - m_frameStart > FrameBudget; }

private:
    struct Ended {
        Ref<WebRequest> request;
        CURLcode code;
    };

    void Step() {
        if (m_running.empty()) return;
        m_frameStart = Clock::now();
        m_stepping = true;
        // Resuming comes first, so that transfers held back in an earlier frame get their turn
        // before new data uses up the budget.
        std::vector<Ended> ended = ResumePaused();
        int running = 0;
        curl_multi_perform(m_multi.get(), &running);
        // Read before any handle is dropped, since curl discards the message of a handle that is
        // removed.
        for (Ended& each : TakeEnded()) ended.push_back(std::move(each));
        m_stepping = false;
        DropRemoved();
        // Ends are handled only after `m_stepping` is cleared, because completing a request runs
        // handler code, which may send or abort requests and so change the multi handle.
        for (const Ended& each : ended) End(*each.request, each.code);
    }

    /// Hands the transfers that used up an earlier frame's budget what they had kept aside. Gives those that
    /// failed on it, since the library leaves them running.
    std::vector<Ended> ResumePaused() {
        std::vector<Ended> failed;
        // Works on a copy: resuming calls `OnBody` at once, and a handler may then finish requests
        // and so take them out of `m_running`. For the same reason a request further on may have
        // lost its transfer by the time it is reached.
        for (const Ref<WebRequest>& request : std::vector<Ref<WebRequest>>(m_running)) {
            Transfer* transfer = request->m_transfer.get();
            if (!transfer || !transfer->paused || request->isDone()) continue;
            // Cleared before the call, not after it, because `OnBody` may pause the transfer again
            // while the call is still running.
            transfer->paused = false;
            const CURLcode code = curl_easy_pause(transfer->easy.get(), CURLPAUSE_CONT);
            if (code != CURLE_OK) failed.push_back({request, code});
        }
        return failed;
    }

    std::vector<Ended> TakeEnded() {
        std::vector<Ended> ended;
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi.get(), &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            void* request = nullptr;
            // The pointer that `SetTransferOptions` stored with the handle leads back to the
            // request.
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
            ended.push_back({static_cast<WebRequest*>(request), message->data.result});
        }
        return ended;
    }

    void DropRemoved() {
        for (auto& transfer : m_removed) curl_multi_remove_handle(m_multi.get(), transfer->easy.get());
        m_removed.clear();
    }

    static void End(WebRequest& request, CURLcode code) {
        // The handler of a request that ended earlier in this step may have aborted this one.
        if (request.isDone() || !request.m_transfer) return;
        long status = 0;
        curl_easy_getinfo(request.m_transfer->easy.get(), CURLINFO_RESPONSE_CODE, &status);
        // An answer without a body does not reach `OnBody`, so the handler is told of the response
        // here, before `Finish` completes it.
        if (code == CURLE_OK && !request.m_responseStarted && status > 0) request.StartResponse();
        request.m_responseCode = status;
        if (code == CURLE_OK) {
            request.Finish(Result::Success, {});
        } else if (code == CURLE_WRITE_ERROR && request.m_stopped) {
            request.Finish(Result::DataProcessingError, "the download handler stopped the transfer");
        } else {
            const char* text = request.m_transfer->errorText;
            // The buffer's text is more specific, but can be empty. It is copied into the argument
            // before `Finish` gives the transfer away.
            request.Finish(Result::ConnectionError, *text ? text : curl_easy_strerror(code));
        }
    }

    std::unique_ptr<CURLM, MultiDeleter> m_multi;
    std::vector<Ref<WebRequest>> m_running;
    std::vector<std::unique_ptr<Transfer>> m_removed;
    bool m_stepping = false;
    Clock::time_point m_frameStart;
};

void WebRequest::Describe(TypeBuilder<WebRequest>& type) {
    type.Constructor<std::string, std::string>()
        .Static("Get", &Get)
        .Static("Head", &Head)
        // Scripts give the fields in order, each as a list of its name and its value.
        .Static("Post",
                [](std::string url, const std::vector<std::array<std::string, 2>>& fields) {
                    std::vector<std::pair<std::string, std::string>> form;
                    form.reserve(fields.size());
                    for (const auto& [name, value] : fields) form.emplace_back(name, value);
                    return Post(std::move(url), form);
                })
        .Method("SendWebRequest", &WebRequest::SendWebRequest)
        .Method("Abort", &WebRequest::Abort)
        .Method("Dispose", &WebRequest::Dispose)
        .Property("url", &WebRequest::url)
        .Property("method", &WebRequest::method)
        .Property("isDone", &WebRequest::isDone)
        .Property("result", &WebRequest::result)
        .Property("responseCode", &WebRequest::responseCode)
        .Property("error", &WebRequest::error)
        .Property("downloadedBytes", &WebRequest::downloadedBytes)
        .Field("downloadHandler", &WebRequest::downloadHandler)
        .Field("timeout", &WebRequest::timeout);
}

Ref<WebRequest> WebRequest::Get(std::string url) {
    Ref<WebRequest> request = New<WebRequest>("GET", std::move(url));
    request->downloadHandler = New<BufferDownloadHandler>();
    return request;
}

Ref<WebRequest> WebRequest::GetTexture(std::string url) {
    Ref<WebRequest> request = New<WebRequest>("GET", std::move(url));
    request->downloadHandler = New<TextureDownloadHandler>();
    return request;
}

// Has no download handler, as the answer brings no body; a null handler is allowed throughout the
// transfer.
Ref<WebRequest> WebRequest::Head(std::string url) { return New<WebRequest>("HEAD", std::move(url)); }

namespace {

/// Letters, digits and "-._~" stand as they are, a blank becomes "+", and every other byte its escape.
std::string FormEncoded(std::string_view text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // `isalnum` is undefined for negative values, and the shift below needs the plain byte.
        // "b&c" becomes "b%26c": the byte 0x26 gives the digits 2 and 6.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += digits[byte >> 4];
            encoded += digits[byte & 15];
        }
    }
    return encoded;
}

}  // namespace

Ref<WebRequest> WebRequest::Post(std::string url, const std::vector<std::pair<std::string, std::string>>& form) {
    std::string body;
    for (const auto& [name, value] : form) {
        // Even a pair of empty strings adds its "=", so the body is empty only before the first
        // pair. The fields a = 1 and b = "x y" give "a=1&b=x+y".
        if (!body.empty()) body += '&';
        body += FormEncoded(name) + '=' + FormEncoded(value);
    }
    Ref<WebRequest> request = New<WebRequest>("POST", std::move(url));
    request->SetUpload(std::move(body), "application/x-www-form-urlencoded");
    request->downloadHandler = New<BufferDownloadHandler>();
    return request;
}

Ref<WebRequest> WebRequest::Post(std::string url, std::vector<FormPart> multipart) {
    Ref<WebRequest> request = New<WebRequest>("POST", std::move(url));
    request->m_multipart = std::move(multipart);
    request->downloadHandler = New<BufferDownloadHandler>();
    return request;
}

WebRequest::WebRequest(std::string method, std::string url) : m_method(std::move(method)), m_url(std::move(url)) {}

WebRequest::~WebRequest() {
    // curl holds a bare pointer to this request for its callbacks, so a running transfer must not
    // outlast it.
    if (m_transfer && m_transfer->running) Transfers::Instance().Remove(*this, std::move(m_transfer));
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (m_sent) throw Error("the headers of a request that has been sent cannot change");
    // A line break would end the header early and start another one, and a colon would change
    // where the name ends.
    if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
        throw Error("\"{}\" is not a header that can be sent", name);
    m_requestHeaders.push_back(name + ": " + value);
}

void WebRequest::SetUpload(std::string body, std::string contentType) {
    if (m_sent) throw Error("the body of a request that has been sent cannot change");
    m_upload = std::move(body);
    m_uploadType = std::move(contentType);
}

namespace {

// `curl_easy_setopt` takes variable arguments and reads the type that the option expects. `V` is
// passed on unchanged, so callers have to give exactly that type, such as 1L rather than 1.
template <class V>
void Set(CURL* easy, CURLoption option, V value) {
    if (const CURLcode code = curl_easy_setopt(easy, option, value); code != CURLE_OK)
        throw Error("a web request cannot be set up: {}", curl_easy_strerror(code));
}

void Append(std::unique_ptr<curl_slist, ListDeleter>& list, const std::string& line) {
    // On failure curl returns null and leaves the old list alone, which `list` then still owns. On
    // success the result contains the old entries, so the old pointer is released, not freed,
    // before the new one is stored.
    curl_slist* longer = curl_slist_append(list.get(), line.c_str());
    if (!longer) throw std::bad_alloc();
    (void)list.release();
    list.reset(longer);
}

/// The system's store of certificates, unless the environment names another, as it usually may.
void TrustStore(CURL* easy) {
    if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) Set(easy, CURLOPT_CAINFO, file);
    if (const char* folder = std::getenv("SSL_CERT_DIR"); folder && *folder) Set(easy, CURLOPT_CAPATH, folder);
}

}  // namespace

void WebRequest::SendWebRequest() {
    if (m_sent) throw Error("{} has been sent already", m_url);
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) throw Error("the web transfers cannot start");

    // Everything is prepared in a local transfer. If a step throws, it is freed and the request
    // still counts as not sent, so it can be corrected and sent again.
    auto transfer = std::make_unique<Transfer>();
    if (!transfer->easy) throw std::bad_alloc();
    SetTransferOptions(*transfer);
    SetBody(*transfer);
    SetHeaders(*transfer);

    Transfers::Instance().Add(*this, transfer->easy.get());
    transfer->running = true;
    m_transfer = std::move(transfer);
    m_sent = true;
}

void WebRequest::SetTransferOptions(Transfer& transfer) {
    CURL* easy = transfer.easy.get();
    Set(easy, CURLOPT_URL, m_url.c_str());
    Set(easy, CURLOPT_PRIVATE, this);
    Set(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    // Keeps curl from using signals for its timeouts, which does not go well with several threads.
    Set(easy, CURLOPT_NOSIGNAL, 1L);
    // Lets clean-up go on without waiting for a name look-up that is still running.
    Set(easy, CURLOPT_QUICK_EXIT, 1L);
    Set(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Holds for redirects as well, so an answer cannot lead the request to another kind of
    // address, such as a local file.
    Set(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Set(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Set(easy, CURLOPT_MAXREDIRS, 10L);
    Set(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(stallSeconds));
    Set(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit above, this fails a transfer that stays below one byte a second for
    // `stallSeconds`. `timeout` limits the whole transfer instead, and zero or less sets no such
    // limit.
    Set(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallSeconds));
    if (timeout > 0) Set(easy, CURLOPT_TIMEOUT_MS, timeout * 1000L);
    TrustStore(easy);

    const auto* scripted = downloadHandler.As<ScriptedDownloadHandler>();
    const long readSize = scripted ? static_cast<long>(scripted->bufferSize()) : DefaultReadSize;
    // curl's block may be larger than the handler's buffer: one of 4096 bytes still gives reads of
    // 16384, which `Take` then cuts into four.
    Set(easy, CURLOPT_BUFFERSIZE, std::clamp(readSize, long{CURL_MAX_WRITE_SIZE}, long{CURL_MAX_READ_SIZE}));
    Set(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    Set(easy, CURLOPT_WRITEDATA, this);
    Set(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    Set(easy, CURLOPT_HEADERDATA, this);

    if (m_method == "HEAD") {
        // Changing only the method's name would leave curl waiting for a body that a HEAD answer
        // does not have.
        Set(easy, CURLOPT_NOBODY, 1L);
    } else if (m_method != "GET") {
        // Replaces just the word in the request line; whether a body is sent depends on `SetBody`.
        Set(easy, CURLOPT_CUSTOMREQUEST, m_method.c_str());
    }
}

void WebRequest::SetBody(Transfer& transfer) {
    CURL* easy = transfer.easy.get();
    if (m_upload) {
        // The explicit size lets the body contain zero bytes, where curl would otherwise stop
        // counting.
        Set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_upload->size()));
        // curl keeps this pointer and makes no copy. `m_upload` must stay unchanged during the
        // transfer, which the test of `m_sent` in `SetUpload` ensures.
        Set(easy, CURLOPT_POSTFIELDS, m_upload->data());
        if (!m_uploadType.empty()) Append(transfer.headers, "Content-Type: " + m_uploadType);
    } else if (!m_multipart.empty()) {
        // Used only when no upload was set. curl writes the multipart content type with its
        // boundary itself.
        transfer.mime.reset(curl_mime_init(easy));
        for (const FormPart& part : m_multipart) {
            curl_mimepart* field = curl_mime_addpart(transfer.mime.get());
            if (!field) throw std::bad_alloc();
            curl_mime_name(field, part.name.c_str());
            curl_mime_data(field, part.data.data(), part.data.size());
            if (!part.fileName.empty()) curl_mime_filename(field, part.fileName.c_str());
            if (!part.contentType.empty()) curl_mime_type(field, part.contentType.c_str());
        }
        Set(easy, CURLOPT_MIMEPOST, transfer.mime.get());
    }
}

void WebRequest::SetHeaders(Transfer& transfer) {
    // A server that never answers "continue" would hold a large upload up for a second.
    Append(transfer.headers, "Expect:");
    for (const std::string& line : m_requestHeaders) Append(transfer.headers, line);
    // curl reads the list while the transfer runs, which is why the `Transfer` owns it.
    Set(transfer.easy.get(), CURLOPT_HTTPHEADER, transfer.headers.get());
}

void WebRequest::Abort() {
    // Does nothing before sending or after the end. From inside a handler it is allowed: the
    // transfer is set aside, and `TakeData` then refuses the block.
    if (!m_sent || isDone()) return;
    Finish(Result::ConnectionError, "Request aborted");
}

void WebRequest::Dispose() {
    Abort();
    // Let go only after `Abort`, so that `Finish` can still mark the handler as done.
    downloadHandler = nullptr;
}

float WebRequest::downloadProgress() const {
    if (isDone()) return 1;
    // The length is -1 when it is unknown; this also avoids a division by zero.
    if (m_expected <= 0) return 0;
    return std::min(1.0f, static_cast<float>(m_downloaded) / static_cast<float>(m_expected));
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
    for (const auto& [key, value] : m_responseHeaders) {
        // Header names do not depend on case. If a name occurs more than once, the first value is
        // given.
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    }
    return std::nullopt;
}

void WebRequest::StartResponse() {
    m_responseStarted = true;
    CURL* easy = m_transfer->easy.get();
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    m_responseCode = code;
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // The length in a HEAD answer describes a body that is not sent, so nothing is expected.
    if (m_method == "HEAD") length = -1;
    m_expected = length;
    if (!downloadHandler) return;
    // A reference of its own keeps the handler alive if its code replaces or clears
    // `downloadHandler`.
    Ref<DownloadHandler> handler = downloadHandler;
    Guarded([&] {
        handler->ReceiveResponse(*this);
        // The handler may have aborted the request in the call before.
        if (length >= 0 && !isDone()) handler->ReceiveContentLength(static_cast<uint64_t>(length));
    });
}

bool WebRequest::TakeData(std::span<const char> incoming) {
    if (!m_responseStarted) StartResponse();
    if (isDone()) return false;
    m_downloaded += incoming.size();
    if (!downloadHandler) return true;
    Ref<DownloadHandler> handler = downloadHandler;
    // Starts as a refusal, so only a `Take` that returned true lets the transfer go on.
    bool taken = false;
    Guarded([&] { taken = handler->Take(incoming); });
    m_stopped = !taken;
    return taken && !isDone();
}

void WebRequest::Finish(Result result, std::string error) {
    if (isDone()) return;
    // `Remove` erases the entry in `m_running`, which may be the last reference, while members are
    // still used below.
    const Ref<WebRequest> keep(this);
    if (m_transfer && m_transfer->running) {
        m_transfer->running = false;
        Transfers::Instance().Remove(*this, std::move(m_transfer));
    }
    m_error = std::move(error);
    // The connection worked but the server reported an error: 404 gives `ProtocolError` and
    // "HTTP/1.1 404". The body still arrived whole, so the handler completes it.
    if (result == Result::Success && m_responseCode >= 400) {
        result = Result::ProtocolError;
        m_error = fmt::format("HTTP/1.1 {}", m_responseCode);
    }
    if (downloadHandler) {
        Ref<DownloadHandler> handler = downloadHandler;
        const bool whole = result == Result::Success || result == Result::ProtocolError;
        handler->m_done = true;
        if (whole) Guarded([&] { handler->CompleteContent(); });
    }
    // Stored last, so that the final result appears only after the handler has completed its
    // content.
    m_result = result;
}

size_t WebRequest::Transfer::OnBody(char* data, size_t, size_t length, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    // Taking fewer bytes than were offered makes curl end the transfer with a write error.
    if (request.isDone() || request.m_stopped) return 0;
    if (request.m_transfer && Transfers::Instance().OverBudget()) {
        request.m_transfer->paused = true;
        // curl keeps this block and offers it again after `ResumePaused`, so it must not be
        // counted or handed over yet.
        return CURL_WRITEFUNC_PAUSE;
    }
    return request.TakeData(std::span<const char>(data, length)) ? length : 0;
}

size_t WebRequest::Transfer::OnHeader(char* data, size_t, size_t length, void* user) {
    auto& request = *static_cast<WebRequest*>(user);
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // Each answer, also one that is redirected, brings its own headers.
        request.m_responseHeaders.clear();
        return length;
    }
    // Splits at the first colon only, so the value in "Date: 10:20" stays "10:20". The blank line
    // that closes the headers has no colon and is skipped; `length` is returned even so, as curl
    // takes anything else for a failure.
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return length;
    const auto trimmed = [](std::string_view text) {
        const size_t first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return std::string();
        return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
    };
    request.m_responseHeaders.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    return length;
}

}  // namespace Engine
