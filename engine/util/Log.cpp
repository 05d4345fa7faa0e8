/*
 * Hands each log line to every sink in one process-wide list, in the order they were attached,
 * before Write returns. Attach gives out an id, which is what Detach needs to find the sink again.
 * LogCapture ties the two calls to its own lifetime.
 */
#include "engine/util/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

// Built on first use, so a sink attached during another file's static initialisation finds a ready
// list.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
// Counts up and is not wound back by Detach, so an old id cannot remove a newer sink.
int nextSinkId = 1;

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    // A sink may detach itself while we write; walk a copy.
    auto sinks = Sinks();
    for (auto& entry : sinks)
        entry.sink(level, line);
}

int Log::Attach(Sink sink) {
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::Detach(int id) {
    auto& sinks = Sinks();
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
                sinks.end());
}

int Log::AttachStdout() {
    auto logger =
        std::make_shared<spdlog::logger>("velmora", std::make_shared<spdlog::sinks::stdout_sink_st>());
    // Prints the message alone, without time or level.
    logger->set_pattern("%v");
    logger->flush_on(spdlog::level::info);
    return Attach([logger](LogLevel level, std::string_view line) {
        switch (level) {
            case LogLevel::Info:
                // Passed as an argument, so braces inside the line are not read as format fields.
                logger->info("{}", line);
                break;
            case LogLevel::Warning:
                logger->warn("{}", line);
                break;
            case LogLevel::Error:
                logger->error("{}", line);
                break;
        }
    });
}

LogCapture::LogCapture() {
    sinkId = Log::Attach([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    Log::Detach(sinkId);
}

bool LogCapture::Contains(std::string_view line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace engine
