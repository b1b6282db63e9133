#include "engine/web/DownloadHandler.h"

#include <algorithm>

#include "engine/meta/TypeBuilder.h"

namespace Engine {
namespace {

/// A length that an answer announces is trusted this far when room is made for it.
constexpr uint64_t MostReserved = 64 << 20;

}  // namespace

void DownloadHandler::Describe(TypeBuilder<DownloadHandler>& type) {
    type.Property("data", &DownloadHandler::data)
        .Property("text", &DownloadHandler::text)
        .Property("isDone", &DownloadHandler::isDone)
        .Method("GetProgress", &DownloadHandler::GetProgress);
}

void DownloadHandler::ReceiveResponse(const WebRequest&) {}

void DownloadHandler::ReceiveContentLength(uint64_t) {}

void DownloadHandler::CompleteContent() {}

const std::string& DownloadHandler::data() const {
    static Immortal<std::string> none;
    return *none;
}

bool BufferDownloadHandler::ReceiveData(std::span<const char> block) {
    m_data.append(block.data(), block.size());
    return true;
}

void BufferDownloadHandler::ReceiveContentLength(uint64_t length) {
    m_expected = length;
    m_data.reserve(std::min(length, MostReserved));
}

float BufferDownloadHandler::GetProgress() const {
    if (m_done) return 1;
    return m_expected ? std::min(1.0f, static_cast<float>(m_data.size()) / static_cast<float>(m_expected)) : 0;
}

ScriptedDownloadHandler::ScriptedDownloadHandler(size_t bufferSize) : m_buffer(std::max<size_t>(bufferSize, 1)) {}

bool ScriptedDownloadHandler::Take(std::span<const char> incoming) {
    while (!incoming.empty()) {
        const size_t length = std::min(incoming.size(), m_buffer.size());
        std::copy_n(incoming.data(), length, m_buffer.data());
        if (!ReceiveData(std::span<const char>(m_buffer.data(), length))) return false;
        incoming = incoming.subspan(length);
    }
    return true;
}

}  // namespace Engine
