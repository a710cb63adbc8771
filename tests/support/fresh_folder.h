// A folder of its own for one test, in the temporary folder, removed with
// everything in it afterwards. Its name is new for every test and process:
// CTest runs the test executables in parallel, and some are run again at the
// same time by other tests (the locale test runs them all), so a fixed name
// in the shared temporary folder would be written by two processes at once.
#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

// Creates the folder; create_directory fails on a name that exists, so two
// processes never get the same one.
inline std::filesystem::path MakeFreshFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::random_device seed;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            base / (prefix + "-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) return candidate;
    }
    throw std::runtime_error("no fresh folder can be made in " + base.string());
}

// Makes everything in the folder writable again, then removes it: Windows
// deletes no read-only file.
inline void RemoveFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ignored);
}

// The folder for the lifetime of the object.
class FreshFolder {
public:
    explicit FreshFolder(const std::string& prefix) : path_(MakeFreshFolder(prefix)) {}
    ~FreshFolder() { RemoveFolder(path_); }
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
