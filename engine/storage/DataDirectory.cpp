/*
 * Tries the caller's path, XDG_DATA_HOME, the home directory and finally the current directory,
 * stopping at the first usable one, then creates it and returns it. HOME set to an empty string
 * counts as unset, and the password database is asked instead.
 */
#include "engine/storage/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "engine/util/Log.h"

namespace engine {
namespace {

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service or a stripped environment): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, and 16384 bytes are used then. The strings in entry
    // point into this buffer, so pw_dir must be turned into a path before the function returns.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives 0 with a null result, so both are tested.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
        return result->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::filesystem::path& chosen) {
    std::filesystem::path directory;
    if (!chosen.empty()) {
        directory = chosen;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
               xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        directory = std::filesystem::path(xdg) / "velmora";
    } else if (auto home = HomeDirectory(); !home.empty()) {
        directory = home / ".local" / "share" / "velmora";
    } else {
        directory = std::filesystem::current_path() / "velmora-data";
        Log::Warning("No home directory found; keeping the save file in " + directory.string());
    }
    std::error_code error;
    // A directory that already exists is no error here.
    std::filesystem::create_directories(directory, error);
    if (error)
        Log::Error("Could not create the data directory " + directory.string() + ": " + error.message());
    return directory;
}

}  // namespace engine
