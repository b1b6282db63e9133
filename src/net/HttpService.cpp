#include "net/HttpService.h"

#include <cstdint>
#include <filesystem>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/world/SceneObject.h"

namespace XFramework::Service {
namespace {

using Engine::Ref;
using Engine::WebRequest;

constexpr int Timeout = 5;
constexpr int UploadTimeout = 10;

/// The uploads that call back once they have ended, whatever became of them.
struct Upload {
    Ref<WebRequest> request;
    TextCallback callback;
};

std::vector<Upload>& Uploads() {
    static Engine::Immortal<std::vector<Upload>> uploads;
    return *uploads;
}

std::string JsonString(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    quoted += "\\u00";
                    quoted += digits[c >> 4];
                    quoted += digits[c & 15];
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + '"';
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// A piece of exactly one name and one value becomes a field; others are left out.
std::vector<std::pair<std::string, std::string>> WholePairs(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const std::string_view piece : Engine::Split(query, '&')) {
        const std::vector<std::string_view> parts = Engine::Split(piece, '=');
        if (parts.size() == 2) fields.emplace_back(parts[0], parts[1]);
    }
    return fields;
}

/// Each piece is cut at its first "="; the value may hold more of them.
std::vector<std::pair<std::string, std::string>> FirstCutPairs(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const std::string_view piece : Engine::Split(query, '&')) {
        const size_t cut = piece.find('=');
        if (cut == std::string::npos) throw Engine::Error("\"{}\" of the query \"{}\" has no \"=\"", piece, query);
        fields.emplace_back(piece.substr(0, cut), piece.substr(cut + 1));
    }
    return fields;
}

/// The announced length as a 32-bit number, written back plainly; the empty text for anything else.
std::string ContentLength(const WebRequest& request) {
    const std::optional<std::string> header = request.GetResponseHeader("Content-Length");
    const std::optional<int> length = header ? Engine::ParseInt(*header) : std::nullopt;
    return length ? std::to_string(*length) : std::string();
}

std::vector<Engine::FormPart> FilePart(const std::string& filePath) {
    return {{"file", Engine::ReadFile(filePath), std::filesystem::path(filePath).filename().string(),
             "application/octet-stream"}};
}

}  // namespace

void HttpRequestOperation::Describe(Engine::TypeBuilder<HttpRequestOperation>& type) {
    type.Method("MoveNext", &HttpRequestOperation::MoveNext)
        .Property("Current", &HttpRequestOperation::Current)
        .Method("Reset", &HttpRequestOperation::Reset)
        .ReadOnly("request", &HttpRequestOperation::request)
        .ReadOnly("callback", &HttpRequestOperation::callback)
        .ReadOnly("callback1", &HttpRequestOperation::callback1)
        .ReadOnly("isdone", &HttpRequestOperation::isdone)
        .ReadOnly("command", &HttpRequestOperation::command);
}

void HttpRequestOperation::Reset() {
    isdone = true;
    request = nullptr;
    callback = nullptr;
    callback1 = nullptr;
    command.clear();
}

void HttpService::Describe(Engine::TypeBuilder<HttpService>& type) {
    type.Static("Init", &Init)
        .Property("servicename", &HttpService::servicename)
        .Static("Get", &Get)
        .Static("GetByZipLength", &GetByZipLength)
        .Static("Post", &Post)
        .Static("newPost", &newPost)
        .Static("UpLoadFile", &UpLoadFile)
        .Static("UpLoadFileSync", &UpLoadFileSync)
        .Static("ParseCommand", &ParseCommand)
        .Static("TagResponse", &TagResponse)
        .Static("ErrorResponse", &ErrorResponse)
        // Copies: the lists belong to the service, which alone moves operations between them.
        .StaticProperty("inactives",
                        [] { return std::vector<Ref<HttpRequestOperation>>(inactives().begin(), inactives().end()); })
        .StaticProperty("actives", [] { return actives(); });
}

void HttpService::Init() {
    Engine::SceneObject& object = Engine::SceneObject::Create("HttpService");
    object.KeepAcrossScenes();
    object.AddComponent<HttpService>();
}

std::deque<Ref<HttpRequestOperation>>& HttpService::inactives() {
    static Engine::Immortal<std::deque<Ref<HttpRequestOperation>>> free;
    return *free;
}

std::vector<Ref<HttpRequestOperation>>& HttpService::actives() {
    static Engine::Immortal<std::vector<Ref<HttpRequestOperation>>> running;
    return *running;
}

void HttpService::Get(const std::string& url, const TextCallback& callback) {
    std::string command = ParseCommand(url);
    Send(WebRequest::Get(url), std::move(command), callback, nullptr);
}

void HttpService::GetByZipLength(const std::string& url, const TextCallback& callback) {
    Send(WebRequest::Head(url), {}, nullptr, callback);
}

void HttpService::Post(const std::string& url, const std::string& query, const TextCallback& callback) {
    std::string command = ParseCommand(url);
    Send(WebRequest::Post(url, WholePairs(query)), std::move(command), callback, nullptr);
}

void HttpService::newPost(const std::string& url, const std::string& query, const TextCallback& callback) {
    std::string command = ParseCommand(url);
    Send(WebRequest::Post(url, FirstCutPairs(query)), std::move(command), callback, nullptr);
}

void HttpService::UpLoadFile(const std::string& url, const std::string& filePath, const TextCallback& callback) {
    Send(WebRequest::Post(url, FilePart(filePath)), {}, callback, nullptr);
}

void HttpService::UpLoadFileSync(const std::string& url, const std::string& filePath, const TextCallback& callback) {
    const Ref<WebRequest> request = WebRequest::Post(url, FilePart(filePath));
    request->timeout = UploadTimeout;
    request->SendWebRequest();
    Engine::Log::Info("云存档 -- 》UpLoadFileSync ");
    Uploads().push_back({request, callback});
}

void HttpService::Send(const Ref<WebRequest>& request, std::string command, const TextCallback& callback,
                       const TextCallback& callback1) {
    request->timeout = Timeout;
    request->SendWebRequest();
    Ref<HttpRequestOperation> operation;
    if (inactives().empty()) {
        operation = Engine::New<HttpRequestOperation>();
    } else {
        operation = inactives().front();
        inactives().pop_front();
    }
    operation->command = std::move(command);
    operation->request = request;
    operation->callback = callback;
    operation->callback1 = callback1;
    operation->isdone = false;
    actives().push_back(operation);
}

std::string HttpService::ParseCommand(const std::string& url) {
    const size_t slash = url.rfind('/');
    const size_t query = url.find('?');
    if (slash != std::string::npos && query < slash)
        throw Engine::Error("the command of \"{}\" cannot be told: its query comes before its last \"/\"", url);
    const std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
    return last.substr(0, last.find('?'));
}

std::string HttpService::TagResponse(const std::string& command, const std::string& body) {
    const std::string member = "\"cmd\": " + JsonString(command);
    // A mark of the byte order is not JSON; blanks before the object are.
    const size_t start = body.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    size_t brace = start;
    while (brace < body.size() && IsBlank(body[brace])) ++brace;
    if (brace == body.size()) return "{" + member + "}";
    if (body[brace] != '{') return body.substr(start, 1) + member + ", " + body.substr(start + 1);
    size_t inside = brace + 1;
    while (inside < body.size() && IsBlank(body[inside])) ++inside;
    const bool empty = inside < body.size() && body[inside] == '}';
    return body.substr(start, brace + 1 - start) + member + (empty ? "" : ", ") + body.substr(brace + 1);
}

std::string HttpService::ErrorResponse(const std::string& command, int64_t responseCode) {
    return "{\"cmd\": " + JsonString(command) + ", \"error\": " + std::to_string(responseCode) + "}";
}

void HttpService::Update() {
    for (size_t i = 0; i < actives().size();) {
        const Ref<HttpRequestOperation> operation = actives()[i];
        if (operation->MoveNext()) {
            ++i;
            continue;
        }
        Deliver(*operation);
        operation->request->Dispose();
        operation->Reset();
        // A callback may have started requests, which went to the end of the list; this one stays where it was.
        std::erase(actives(), operation);
        inactives().push_back(operation);
    }
    FollowUploads();
}

void HttpService::Deliver(const HttpRequestOperation& operation) {
    const WebRequest& request = *operation.request;
    if (request.result() == WebRequest::Result::Success) {
        if (operation.callback) {
            const std::string body = request.downloadHandler ? request.downloadHandler->text() : std::string();
            Engine::Guarded([&] { operation.callback(TagResponse(operation.command, body)); });
        }
        if (operation.callback1) Engine::Guarded([&] { operation.callback1(ContentLength(request)); });
    } else if (operation.callback) {
        Engine::Guarded([&] { operation.callback(ErrorResponse(operation.command, request.responseCode())); });
    }
}

void HttpService::FollowUploads() {
    for (size_t i = 0; i < Uploads().size();) {
        if (!Uploads()[i].request->isDone()) {
            ++i;
            continue;
        }
        const Upload upload = Uploads()[i];
        Uploads().erase(Uploads().begin() + static_cast<ptrdiff_t>(i));
        const bool succeeded = upload.request->result() == WebRequest::Result::Success;
        Engine::Guarded(
            [&] { upload.callback(succeeded ? std::string() : ErrorResponse({}, upload.request->responseCode())); });
        Engine::Log::Info("云存档 -- 》上传完成");
        upload.request->Dispose();
    }
}

}  // namespace XFramework::Service
