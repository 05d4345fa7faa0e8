#pragma once
// The engine's log: plain lines. The game's exact lines are part of its behaviour,
// so tests attach a sink and read them back.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Writes one line to every attached sink.
    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    // Attaches a sink; returns its id for Detach.
    static int Attach(Sink sink);
    static void Detach(int id);
    // Sends every line to standard output as it is written (the --log switch).
    static int AttachStdout();
};

// Collects every line written while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view line) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    int sinkId;
};

}  // namespace engine
