#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor::test {

/// A fresh folder that goes away with the object.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// A TempDir that is the working directory while it lives.
class WorkingDir : public TempDir {
public:
    WorkingDir() { std::filesystem::current_path(path()); }
    ~WorkingDir() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
};

/// Empty when the file cannot be read.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

/// The first file of the message log in a folder, as far as it is ASCII.
std::string messageLog(const std::filesystem::path& folder = ".");

/// The elements of examples/schema, in the order in which they can be created.
std::vector<std::string> exampleSchema();

/// The base name by which to load a target made with kelvor_add_test_module.
inline std::string testModule(std::string_view name) {
    return KELVOR_BINARY_DIR "/test-modules/" + std::string(name);
}

}  // namespace kelvor::test
