/*
 * Supplies the tests with the DMTF's CIM schema, cut into single declarations, and checks CIM-XML
 * documents against its DTD. Both files come from the folder named by KELVOR_DMTF_DIR; unless both
 * exist, the schema is empty and cimXmlProblems checks only that a document is well formed. Schema
 * and DTD are loaded on first use and kept until the process ends.
 */
#include "support/cimxml/dmtf_data.h"

#include <libxml/parser.h>
#include <libxml/valid.h>
#include <zlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "ozmlib/guards.h"

namespace kelvor::test {
namespace {

constexpr char kSchemaFile[] = "cim-schema-2.49.0.xml.gz";
constexpr char kDtdFile[] = "cim-xml-2.3.1.dtd";

std::filesystem::path dataFile(const char* name) {
    const char* folder = std::getenv("KELVOR_DMTF_DIR");
    // Without the variable the path is empty, and exists() answers false for it.
    return folder ? std::filesystem::path(folder) / name : std::filesystem::path();
}

std::string unpack(const std::filesystem::path& path) {
    std::string text;
    const Owned<gzFile_s, gzclose> file(gzopen(path.c_str(), "rb"));
    std::array<char, 65536> block{};
    // Ends at 0, the end of the data, and at a negative count, an error, which leaves the text
    // read so far.
    for (int count = 0; (count = gzread(file.get(), block.data(), block.size())) > 0;)
        text.append(block.data(), count);
    return text;
}

DmtfSchema readSchema() {
    constexpr std::string_view kWrapper = "<VALUE.OBJECT>";
    DmtfSchema schema;
    std::istringstream lines(unpack(dataFile(kSchemaFile)));
    // Relies on each declaration standing on one line of its own; classes lose their wrapper,
    // qualifier declarations are kept whole.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("<QUALIFIER.DECLARATION")) schema.qualifierTypes.push_back(line);
        if (line.starts_with(kWrapper)) {
            schema.classes.push_back(
                line.substr(kWrapper.size(), line.rfind("</VALUE.OBJECT>") - kWrapper.size()));
        }
    }
    return schema;
}

}  // namespace

bool haveDmtfData() {
    return exists(dataFile(kSchemaFile)) && exists(dataFile(kDtdFile));
}

const DmtfSchema& dmtfSchema() {
    static const DmtfSchema schema = haveDmtfData() ? readSchema() : DmtfSchema();
    return schema;
}

std::string cimXmlProblems(std::string_view document) {
    // Validation compiles content models into the DTD on first use.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    static xmlDtd* const dtd =
        haveDmtfData() ? xmlParseDTD(nullptr, BAD_CAST dataFile(kDtdFile).c_str()) : nullptr;

    std::string problems;
    xmlSetStructuredErrorFunc(
        &problems, [](void* text, auto* error) { *static_cast<std::string*>(text) += error->message; });
    // The handler points at the local problems, so it must be gone before this function returns,
    // on every path.
    const ScopeGuard restore([] { xmlSetStructuredErrorFunc(nullptr, nullptr); });

    const Owned<xmlDoc, xmlFreeDoc> parsed(xmlReadMemory(document.data(), static_cast<int>(document.size()),
                                                         nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_HUGE));
    if (!parsed) return "not well formed: " + problems;
    const Owned<xmlValidCtxt, xmlFreeValidCtxt> validation(xmlNewValidCtxt());
    if (dtd && !xmlValidateDtd(validation.get(), parsed.get(), dtd)) return "not valid: " + problems;
    return {};
}

}  // namespace kelvor::test
