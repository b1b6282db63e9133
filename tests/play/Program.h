#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// Runs the built programs as a person or a script would, and reads what they write to standard error.
namespace Play {

/// How a program ended, and what it wrote to standard error, line by line.
struct Outcome {
    /// The exit status, or 128 and the signal that killed it.
    int status = -1;
    std::vector<std::string> lines;

    /// The lines that the engine log wrote as errors, exceptions or failed assertions, but for those that say that
    /// the host application lacks a bridge's Java class, which every start without `--java` writes.
    std::vector<std::string> errors() const;
    std::string text() const;
};

/// A program that runs while the test goes on. It is killed if the test leaves it running.
class Program {
public:
    explicit Program(const std::vector<std::string>& arguments);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    /// Reads until a line holds `text`; false when the program ends first or the time is up.
    [[nodiscard]] bool WaitForLine(const std::string& text, std::chrono::seconds timeout = std::chrono::seconds(30));
    void Signal(int signal);
    /// Reads to the end and waits for the program; it is killed after the time-out.
    Outcome Finish(std::chrono::seconds timeout = std::chrono::seconds(60));

private:
    /// Takes what is there within the time; false at the end of the output.
    bool ReadSome(std::chrono::milliseconds timeout);

    pid_t m_pid = -1;
    int m_errors = -1;
    std::string m_pending;
    Outcome m_outcome;
    size_t m_searched = 0;
};

/// Runs a program to its end.
Outcome Run(const std::vector<std::string>& arguments);

/// The programs and the sample that the build knows.
const std::string& PlayerProgram();
const std::string& SaveWriterProgram();
const std::string& SampleFolder();

}  // namespace Play
