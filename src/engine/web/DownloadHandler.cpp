/*
 * Receives the body of an answer and keeps it, decodes it or passes it on in pieces. The base
 * class supplies steps that do nothing, the buffer collects blocks, and the texture handler notes
 * the status first and decodes the collected bytes at completion.
 */
#include "engine/web/DownloadHandler.h"

#include <algorithm>

#include "engine/assets/Texture.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/web/WebRequest.h"

namespace Engine {
namespace {

/// A length that an answer announces is trusted this far when room is made for it.
constexpr uint64_t MostReserved = 64 << 20;

}  // namespace

void DownloadHandler::Describe(TypeBuilder<DownloadHandler>& type) {
    type.Property("data", &DownloadHandler::data)
        .Property("text", &DownloadHandler::text)
        .Property("isDone", &DownloadHandler::isDone);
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
    // An announced gigabyte reserves only 64 MiB; the string grows beyond that as data really
    // arrives.
    m_data.reserve(std::min(length, MostReserved));
}

float BufferDownloadHandler::GetProgress() const {
    // Tested first, since a finished body may have come without a length.
    if (m_done) return 1;
    return m_expected ? std::min(1.0f, static_cast<float>(m_data.size()) / static_cast<float>(m_expected)) : 0;
}

void TextureDownloadHandler::Describe(TypeBuilder<TextureDownloadHandler>& type) {
    type.Property("texture", [](const TextureDownloadHandler& self) { return Ref<Texture>(self.texture()); });
}

TextureDownloadHandler::TextureDownloadHandler() = default;
TextureDownloadHandler::~TextureDownloadHandler() = default;

void TextureDownloadHandler::ReceiveResponse(const WebRequest& request) { m_status = request.responseCode(); }

void TextureDownloadHandler::CompleteContent() {
    // The body of a failed answer is not decoded, but can still be read through `data`.
    if (m_status >= 400) return;
    try {
        m_texture = Texture::Decode(data());
    } catch (const Error& error) {
        Log::Error("the answer is no picture: {}", error.what());
    }
}

Texture* TextureDownloadHandler::texture() const { return m_texture.Get(); }

// With an empty buffer, `Take` would cut off pieces of length 0 and not come to an end.
ScriptedDownloadHandler::ScriptedDownloadHandler(size_t bufferSize) : m_buffer(std::max<size_t>(bufferSize, 1)) {}

bool ScriptedDownloadHandler::Take(std::span<const char> incoming) {
    while (!incoming.empty()) {
        // With a buffer of 4, a block of 10 bytes arrives as 4, 4 and 2. Each piece overwrites the
        // one before.
        const size_t length = std::min(incoming.size(), m_buffer.size());
        std::copy_n(incoming.data(), length, m_buffer.data());
        if (!ReceiveData(std::span<const char>(m_buffer.data(), length))) return false;
        incoming = incoming.subspan(length);
    }
    return true;
}

}  // namespace Engine
