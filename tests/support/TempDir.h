// A folder of a test's own: tests run in parallel, and two checkouts may test on one machine at once,
// so no test writes to a fixed path.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace sp::test {

/// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir() : TempDir("strikepoint-test") {}
    explicit TempDir(const std::string& prefix) : path_(make(prefix)) {}
    ~TempDir() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    /// A fresh folder under `parent` (made if missing) that no one removes.
    static std::string makeKept(const std::filesystem::path& parent, const std::string& prefix) {
        std::filesystem::create_directories(parent);
        return mkdtempIn(parent, prefix);
    }

private:
    static std::string make(const std::string& prefix) {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::temp_directory_path(ec);
        if (ec) parent = "/tmp";
        return mkdtempIn(parent, prefix);
    }
    static std::string mkdtempIn(const std::filesystem::path& parent, const std::string& prefix) {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        return pattern;
    }

    std::string path_;
};

}  // namespace sp::test
