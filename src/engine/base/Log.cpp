/*
 * Prints each entry that passes the filter as one line on standard error and then, on the main
 * thread, hands it to the listeners. The switch and the filter are atomic because any thread may
 * log, while the flag that stops listeners from announcing their own entries is touched by the
 * main thread only. Exceptions take the same path, with the trace of a script error added.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdio>

#include "engine/base/WorkerPool.h"

namespace Engine {
namespace {

std::atomic<bool> logEnabled = true;
std::atomic<LogType> logFilter = LogType::Log;

bool Passes(LogType type) {
    if (!logEnabled) return false;
    // Read once, so that both comparisons see the same value even if another thread changes the
    // filter.
    const LogType filter = logFilter;
    // A filter of Warning (2) passes Error, Assert and Warning but stops Log (3). Exception has
    // the highest number, so it needs a test of its own.
    return type == LogType::Exception || (filter != LogType::Exception && type <= filter);
}

const char* Label(LogType type) {
    switch (type) {
        case LogType::Error: return "Error: ";
        case LogType::Assert: return "Assert: ";
        case LogType::Warning: return "Warning: ";
        case LogType::Exception: return "Exception: ";
        default: return "Log: ";
    }
}

void AppendOnOneLine(std::string& line, std::string_view text) {
    for (const char c : text) {
        if (c == '\n')
            line += "\\n";
        else if (static_cast<unsigned char>(c) < ' ')
            line += ' ';
        else
            line += c;
    }
}

void Print(LogType type, std::string_view message, std::string_view trace) {
    std::string line = Label(type);
    AppendOnOneLine(line, message);
    if (!trace.empty()) AppendOnOneLine(line += "\\n", trace);
    line += '\n';
    // The whole entry goes out in one call, so that entries of different threads do not mix within
    // a line.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void Announce(LogType type, std::string_view message, std::string_view trace) {
    // What a listener logs is printed but not announced, or the two would never end.
    static bool announcing = false;
    if (announcing || !Log::onEntry().HasListeners()) return;
    announcing = true;
    // If a listener throws, the exception is logged while the flag is still set, so it is printed
    // but not announced.
    Guarded([&] { Log::onEntry().Invoke(std::string(message), std::string(trace), type); });
    announcing = false;
}

}  // namespace

void Log::Write(LogType type, std::string_view message, std::string_view trace) {
    if (!Passes(type)) return;
    Print(type, message, trace);
    if (IsMainThread()) Announce(type, message, trace);
}

void Log::Exception(const std::exception& error) {
    const auto* script = dynamic_cast<const ScriptError*>(&error);
    Write(LogType::Exception, error.what(), script ? std::string_view(script->trace()) : std::string_view());
}

bool Log::enabled() { return logEnabled; }
void Log::SetEnabled(bool enabled) { logEnabled = enabled; }
LogType Log::filter() { return logFilter; }
void Log::SetFilter(LogType filter) { logFilter = filter; }

Event<const std::string&, const std::string&, LogType>& Log::onEntry() {
    static Immortal<Event<const std::string&, const std::string&, LogType>> event;
    return *event;
}

}  // namespace Engine
