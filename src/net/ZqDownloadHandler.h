#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Files.h"
#include "engine/web/DownloadHandler.h"

namespace XFramework::Service {

/// Writes one download into its partial file beside the target, resuming from that file's length, and moves it
/// over the target once the whole file has arrived.
///
/// Only the body of an answer that carries the file, or the part of it asked for, enters the partial file; the
/// body of any other answer is dropped. The partial file is open only while the download runs.
class ZqDownloadHandler : public Engine::ScriptedDownloadHandler {
public:
    static constexpr size_t BufferSize = 204800;

    static void Describe(Engine::TypeBuilder<ZqDownloadHandler>& type);

    /// Deletes the partial file unless downloads resume, and makes sure that it can be written: the error of a
    /// target that cannot be reaches the caller.
    explicit ZqDownloadHandler(std::string savePath);

    /// Opens the partial file for the download that is about to run; `downloadLength` is where it resumes.
    void Open();
    /// Closes the partial file after a failed download and lets go of it.
    void ErrorDispose();
    /// Whether the whole file has been moved over the target.
    bool completed() const { return m_completed; }

    std::string m_savePath;
    std::string m_tempPath;
    std::string m_fileName;
    int64_t downloadLength = 0;
    int64_t totalLength = 0;
    float progress = 0;

protected:
    void ReceiveResponse(const Engine::WebRequest& request) override;
    void ReceiveContentLength(uint64_t length) override;
    bool ReceiveData(std::span<const char> block) override;
    void CompleteContent() override;
    float GetProgress() const override { return progress; }

private:
    /// What the answer is to the partial file.
    enum class Answer {
        /// Nothing known yet.
        Pending,
        /// Its body goes on from the end of the partial file.
        Continues,
        /// The partial file is the whole file already.
        Whole,
        /// It does not carry the file; its body is dropped.
        Foreign,
    };

    void StartAgain();
    void Completion();
    void UpdateProgress();

    std::unique_ptr<Engine::File> m_fs;
    Answer m_answer = Answer::Pending;
    bool m_finished = false;
    bool m_completed = false;
};

}  // namespace XFramework::Service
