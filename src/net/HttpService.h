#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/IService.h"
#include "engine/meta/Value.h"
#include "engine/web/WebRequest.h"
#include "engine/world/Component.h"

namespace XFramework::Service {

using TextCallback = Engine::Delegate<void(std::string)>;

/// One HTTP command in flight, kept for reuse once it has been answered.
class HttpRequestOperation : public Engine::Object {
public:
    static void Describe(Engine::TypeBuilder<HttpRequestOperation>& type);

    /// Whether the request is still running.
    bool MoveNext() const { return !isdone && request && !request->isDone(); }
    Engine::Value Current() const { return {}; }
    /// Free again: no request, no callbacks, no command.
    void Reset();

    Engine::Ref<Engine::WebRequest> request;
    /// Receives the tagged response.
    TextCallback callback;
    /// Receives the length that a HEAD request reports.
    TextCallback callback1;
    bool isdone = true;
    std::string command;
};

/// Carries the game's HTTP commands. Each answer is handed back, on the main thread, as the server's JSON object
/// with the command put first as "cmd", or as a small object with "cmd" and "error" when the request failed.
class HttpService : public Engine::Component, public IService {
public:
    static void Describe(Engine::TypeBuilder<HttpService>& type);

    /// Makes the service object "HttpService".
    static void Init();
    std::string_view servicename() const override { return "HttpService"; }

    static void Get(const std::string& url, const TextCallback& callback);
    /// The length that the answer to a HEAD request announces, as decimal text, or the empty text without one.
    static void GetByZipLength(const std::string& url, const TextCallback& callback);
    /// Posts the fields of a query; a piece that is not exactly a name and a value is left out.
    static void Post(const std::string& url, const std::string& query, const TextCallback& callback);
    /// Posts the fields of a query, each cut at its first "="; a piece without one is an error.
    static void newPost(const std::string& url, const std::string& query, const TextCallback& callback);
    /// Posts the file as the part "file" of a multipart form.
    static void UpLoadFile(const std::string& url, const std::string& filePath, const TextCallback& callback);
    /// As `UpLoadFile`, with more time; calls back once the upload has ended, with the empty text when it
    /// succeeded and the error response when it failed.
    static void UpLoadFileSync(const std::string& url, const std::string& filePath, const TextCallback& callback);

    /// The last segment of the URL's path.
    static std::string ParseCommand(const std::string& url);
    /// The body with the command put in front of its members.
    static std::string TagResponse(const std::string& command, const std::string& body);
    static std::string ErrorResponse(const std::string& command, int64_t responseCode);

    /// Free operations, oldest first, and the running ones in the order they were started.
    static std::deque<Engine::Ref<HttpRequestOperation>>& inactives();
    static std::vector<Engine::Ref<HttpRequestOperation>>& actives();

protected:
    void Update() override;

private:
    static void Send(const Engine::Ref<Engine::WebRequest>& request, std::string command, const TextCallback& callback,
                     const TextCallback& callback1);
    static void Deliver(const HttpRequestOperation& operation);
    static void FollowUploads();
};

}  // namespace XFramework::Service
