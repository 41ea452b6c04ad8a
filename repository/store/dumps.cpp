#include "store/dumps.h"

#include <cinttypes>
#include <cstdio>

#include "store/digest_name.h"

namespace kelvor::repo {
namespace {

constexpr const char* kElementTypeNames[] = {
    "unknown",   "global", "association", "class",     "indication", "method",   "property", "qualifier",
    "reference", "schema", "Trigger",     "Parameter", "Namespace",  "Instance", "Host",     "Last"};

void printIDs(std::initializer_list<OZMDBID> ids) {
    for (const OZMDBID& id : ids) std::printf("%" PRIu64 "\t", numberOf(id));
}

void printText(const OZMDBVarString& string) {
    std::string_view text;
    getText(string, text);
    std::printf("(%s)", std::string(text).c_str());
}

void printElement(const OZMREPELEMENT& element) {
    printIDs({element.id, element.scopingID, element.originID});
    if (element.type == OZMREPElementType::Instance || element.type == OZMREPElementType::ExternalReference) {
        for (const char byte : digestOf(element)) std::printf("%02X", static_cast<unsigned char>(byte));
    } else {
        printText(element.name.string);
    }
    const auto type = static_cast<uint32_t>(element.type);
    std::printf("\t(%s)", type < std::size(kElementTypeNames) ? kElementTypeNames[type] : "ILLEGAL");
}

void printReference(const OZMREPREFERENCEROW& row) {
    printIDs({row.refID, row.associationID, row.associatorID});
    printText(row.refRole.string);
    std::printf("\t");
    printText(row.associatorRole.string);
}

/// A visitor that prints a line for each row, and the header before the first.
template <typename Print>
auto listing(const char* header, Print print) {
    return [header, print](const auto& row) mutable {
        std::printf("%s", std::exchange(header, ""));
        print(row);
        std::printf("\n");
        std::fflush(stdout);
        return OZMERROR_SUCCESS;
    };
}

}  // namespace

OZMERROR dumpElements(OZMREPHANDLE* handle) {
    return handle->store->elements.forEach<matchAll>(
        {}, listing("El ID\tSc El ID\tOrigin ID\tEl Name\tType\n", printElement));
}

OZMERROR dumpQualifierTypes(OZMREPHANDLE* handle, const OZMDBID& namespaceID) {
    const auto print = [](const OZMREPQUALIFIERTYPEREC& row) { printIDs({row.id, row.namespaceID}); };
    return handle->store->qualifierTypes.forEach<repQualifierTypeNamespaceCompareFunc>(
        {.namespaceID = namespaceID}, listing("QT ID\tNS ID\tName\t\n", print));
}

OZMERROR dumpQualifiers(OZMREPHANDLE* handle) {
    const auto print = [](const OZMREPQUALIFIERROW& row) { printIDs({row.elementID, row.qualifierTypeID}); };
    return handle->store->qualifiers.scan(listing("EL ID\tQT ID\tName\t\n", print));
}

OZMERROR dumpReferences(OZMREPHANDLE* handle) {
    return handle->store->references.forEach<matchAll>(
        {}, listing("Ref ID\tAssn ID\tAssr ID\tRef Role\tAssoc Role\n", printReference));
}

}  // namespace kelvor::repo
