#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace Engine {

class Texture;
class WebRequest;

/// Takes the body of a web request as it arrives. The transfer calls it on the main thread, from the frame.
class DownloadHandler : public Object {
public:
    static void Describe(TypeBuilder<DownloadHandler>& type);

    /// Once the final answer's status and headers are known, before any data. Redirects that are followed never
    /// reach a handler.
    virtual void ReceiveResponse(const WebRequest& request);
    /// The length of the body that follows, when the answer gives it.
    virtual void ReceiveContentLength(uint64_t length);
    /// A block of the body. False stops the transfer, which then fails.
    virtual bool ReceiveData(std::span<const char> block) = 0;
    /// The transfer has ended without a fault of the connection, whatever the answer's status.
    virtual void CompleteContent();
    /// From 0 to 1, or 0 while the length is not known.
    virtual float GetProgress() const { return 0; }

    /// The whole body as bytes, for the handlers that keep it; empty for the others.
    virtual const std::string& data() const;
    const std::string& text() const { return data(); }
    bool isDone() const { return m_done; }

protected:
    friend class WebRequest;

    /// How the transfer hands over what it has received; false stops it.
    virtual bool Take(std::span<const char> incoming) { return ReceiveData(incoming); }

    bool m_done = false;
};

/// Keeps the whole body in memory, for answers that are read as a whole.
class BufferDownloadHandler : public DownloadHandler {
public:
    bool ReceiveData(std::span<const char> block) override;
    void ReceiveContentLength(uint64_t length) override;
    const std::string& data() const override { return m_data; }
    float GetProgress() const override;

private:
    std::string m_data;
    uint64_t m_expected = 0;
};

/// Keeps the body, and makes a texture of it once a successful answer has arrived whole.
class TextureDownloadHandler : public BufferDownloadHandler {
public:
    static void Describe(TypeBuilder<TextureDownloadHandler>& type);

    TextureDownloadHandler();
    ~TextureDownloadHandler() override;

    void ReceiveResponse(const WebRequest& request) override;
    /// A body that is no PNG or JPEG picture is logged, and gives no texture.
    void CompleteContent() override;
    /// Null until then, and for an answer that failed.
    Texture* texture() const;

private:
    Ref<Texture> m_texture;
    int64_t m_status = 0;
};

/// Hands each block to the code that derives from it, through a buffer of a fixed size that is made once, so that
/// a body of any length costs that buffer and no more.
class ScriptedDownloadHandler : public DownloadHandler {
public:
    explicit ScriptedDownloadHandler(size_t bufferSize);

    /// Each block of the body arrives in the handler's own buffer, and is at most this long.
    size_t bufferSize() const { return m_buffer.size(); }

protected:
    bool Take(std::span<const char> incoming) override;

private:
    std::vector<char> m_buffer;
};

}  // namespace Engine
