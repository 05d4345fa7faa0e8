#pragma once
// A directory of the test's own under the system's temporary folder: made by
// mkdtemp, so that two runs of the suites side by side (the normal and the
// sanitizer build, two checkouts on one machine) never share one, and removed
// with the object. `Child` names a path inside it that does not exist yet, for
// code that makes its own folder.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::testing {

class UniqueTempDirectory {
public:
    explicit UniqueTempDirectory(std::string_view prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        root = pattern;
    }
    ~UniqueTempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    UniqueTempDirectory(const UniqueTempDirectory&) = delete;
    UniqueTempDirectory& operator=(const UniqueTempDirectory&) = delete;

    const std::filesystem::path& Path() const { return root; }
    std::filesystem::path Child(std::string_view name) const { return root / name; }

private:
    std::filesystem::path root;
};

}  // namespace velmora::testing
