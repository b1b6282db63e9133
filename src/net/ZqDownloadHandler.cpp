#include "net/ZqDownloadHandler.h"

#include <filesystem>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/web/WebRequest.h"
#include "net/DownloadService.h"

namespace XFramework::Service {
namespace {

std::optional<int64_t> Number(std::string_view text) {
    const std::optional<int64_t> number = Engine::ParseInt64(text);
    return number && *number >= 0 ? number : std::nullopt;
}

/// Where the part in "bytes FIRST-LAST/LENGTH" begins.
std::optional<int64_t> RangeStart(const std::optional<std::string>& range) {
    if (!range || !range->starts_with("bytes ")) return std::nullopt;
    const std::string_view text = std::string_view(*range).substr(6);
    return Number(text.substr(0, text.find('-')));
}

/// The whole length in "bytes */LENGTH" or "bytes FIRST-LAST/LENGTH".
std::optional<int64_t> RangeLength(const std::optional<std::string>& range) {
    if (!range) return std::nullopt;
    const size_t slash = range->rfind('/');
    return slash == std::string::npos ? std::nullopt : Number(std::string_view(*range).substr(slash + 1));
}

}  // namespace

void ZqDownloadHandler::Describe(Engine::TypeBuilder<ZqDownloadHandler>& type) {
    type.ReadOnly("m_savePath", &ZqDownloadHandler::m_savePath)
        .ReadOnly("m_tempPath", &ZqDownloadHandler::m_tempPath)
        .ReadOnly("m_fileName", &ZqDownloadHandler::m_fileName)
        .ReadOnly("downloadLength", &ZqDownloadHandler::downloadLength)
        .ReadOnly("totalLength", &ZqDownloadHandler::totalLength)
        .ReadOnly("progress", &ZqDownloadHandler::progress)
        .Property("completed", &ZqDownloadHandler::completed)
        .Method("Open", &ZqDownloadHandler::Open)
        .Method("ErrorDispose", &ZqDownloadHandler::ErrorDispose);
}

ZqDownloadHandler::ZqDownloadHandler(std::string savePath)
    : ScriptedDownloadHandler(BufferSize),
      m_savePath(std::move(savePath)),
      m_tempPath(m_savePath + ".temp"),
      m_fileName(std::filesystem::path(m_savePath).filename().string()) {
    if (!DownloadService::breakPointResume && Engine::FileExists(m_tempPath)) {
        std::error_code error;
        if (!std::filesystem::remove(m_tempPath, error) && error)
            throw Engine::Error("cannot delete {}: {}", m_tempPath, error.message());
    }
    Engine::CreateFolderOf(m_savePath);
    // Opened here only to learn that it can be, and how long it is: a queue of many files holds none open.
    downloadLength = Engine::File(m_tempPath, Engine::File::Mode::Append).Size();
}

void ZqDownloadHandler::Open() {
    m_fs = std::make_unique<Engine::File>(m_tempPath, Engine::File::Mode::Append);
    downloadLength = m_fs->Size();
    m_answer = Answer::Pending;
}

void ZqDownloadHandler::ErrorDispose() { m_fs.reset(); }

void ZqDownloadHandler::ReceiveResponse(const Engine::WebRequest& request) {
    const std::optional<std::string> range = request.GetResponseHeader("Content-Range");
    switch (request.responseCode()) {
        case 200:
            // The whole file, whatever was asked: a server that ignores ranges sends this.
            if (downloadLength > 0) StartAgain();
            m_answer = Answer::Continues;
            break;
        case 206:
            if (RangeStart(range) == downloadLength) {
                m_answer = Answer::Continues;
            } else {
                StartAgain();
                m_answer = Answer::Foreign;
            }
            break;
        case 416:
            // Nothing lies past the end of the partial file. It is the whole file only if the lengths agree.
            if (RangeLength(range) == downloadLength) {
                m_answer = Answer::Whole;
            } else {
                StartAgain();
                m_answer = Answer::Foreign;
            }
            break;
        default: m_answer = Answer::Foreign;
    }
}

void ZqDownloadHandler::ReceiveContentLength(uint64_t length) {
    if (m_answer == Answer::Whole) {
        totalLength = downloadLength;
    } else if (m_answer == Answer::Continues) {
        if (length == 0) Completion();
        totalLength = static_cast<int64_t>(length) + downloadLength;
    } else {
        return;
    }
    UpdateProgress();
    RaiseGuarded(DownloadService::onProgress(), totalLength, downloadLength);
}

bool ZqDownloadHandler::ReceiveData(std::span<const char> block) {
    if (block.empty()) return false;
    if (m_answer == Answer::Whole) return true;
    if (m_answer != Answer::Continues || !m_fs) return false;
    try {
        m_fs->Write(std::string_view(block.data(), block.size()));
    } catch (const Engine::Error& error) {
        Engine::Log::Error("download error! {}", error.what());
        return false;
    }
    downloadLength += static_cast<int64_t>(block.size());
    UpdateProgress();
    RaiseGuarded(DownloadService::onProgress(), totalLength, downloadLength);
    return true;
}

void ZqDownloadHandler::CompleteContent() {
    const bool whole = m_answer == Answer::Whole ||
                       (m_answer == Answer::Continues && (totalLength == 0 || downloadLength == totalLength));
    if (whole) Completion();
}

void ZqDownloadHandler::StartAgain() {
    m_fs = std::make_unique<Engine::File>(m_tempPath, Engine::File::Mode::Overwrite);
    downloadLength = 0;
    UpdateProgress();
}

void ZqDownloadHandler::Completion() {
    if (std::exchange(m_finished, true)) return;
    m_fs.reset();
    if (!Engine::FileExists(m_tempPath)) {
        RaiseGuarded(DownloadService::onComplete(), false);
        Engine::Log::Error("download error! temp file not found. - " + m_tempPath);
        return;
    }
    // One rename, so the target is the old file or the whole new one and never a part.
    std::error_code error;
    std::filesystem::rename(m_tempPath, m_savePath, error);
    if (error) {
        RaiseGuarded(DownloadService::onComplete(), false);
        Engine::Log::Error("download error! cannot move {} to {}: {}", m_tempPath, m_savePath, error.message());
        return;
    }
    m_completed = true;
    RaiseGuarded(DownloadService::onComplete(), true);
}

void ZqDownloadHandler::UpdateProgress() {
    progress = totalLength > 0 ? static_cast<float>(downloadLength) / static_cast<float>(totalLength) : 0;
}

}  // namespace XFramework::Service
