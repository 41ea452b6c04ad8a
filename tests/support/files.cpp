/*
 * Gives tests folders of their own and reads and writes whole files as bytes; messageLog and
 * exampleSchema build on readFile.
 */
#include "support/files.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace kelvor::test {

TempDir::TempDir() {
    // mkdtemp writes the final name over the six X's in place.
    std::string name = std::filesystem::temp_directory_path() / "kelvor-XXXXXX";
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot create " + name);
    path_ = name;
}

TempDir::~TempDir() {
    // With an error code remove_all does not throw for a file that it cannot remove, which would
    // end the process in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    if (!(file << bytes << std::flush)) throw std::runtime_error("cannot write " + path.string());
}

std::string messageLog(const std::filesystem::path& folder) {
    std::string text = readFile(folder / "omtrace.log.0");
    // Dropping the zero bytes leaves plain text where ASCII is stored as UTF-16.
    std::erase(text, '\0');
    return text;
}

std::vector<std::string> exampleSchema() {
    const std::filesystem::directory_iterator files(KELVOR_SOURCE_DIR "/examples/schema");
    std::vector<std::string> elements;
    // A directory is listed in no fixed order, so the set sorts the paths, and the file names
    // decide the order of creation.
    for (const auto& file : std::set<std::filesystem::path>(begin(files), end(files)))
        elements.push_back(readFile(file));
    return elements;
}

}  // namespace kelvor::test
