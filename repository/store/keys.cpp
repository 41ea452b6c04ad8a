#include "store/keys.h"

#include "ozmlib/text.h"
#include "store/digest_name.h"

namespace kelvor::repo {
namespace {

/// Stored files have these digests in the order of texts that end at their first zero byte. The bytes
/// themselves decide where that order cannot.
int compareExternalReferences(const OZMREPELEMENT& a, const OZMREPELEMENT& b) {
    const auto asText = [](const OZMREPELEMENT& element) {
        const std::string_view bytes = digestOf(element);
        return bytes.substr(0, bytes.find('\0'));
    };
    if (const int order = compareIgnoringCase(asText(a), asText(b))) return order;
    return digestOf(a).compare(digestOf(b));
}

int ozmrepintVarStringCompareBinary(const OZMREPELEMENT& a, const OZMREPELEMENT& b) {
    if (const int order = compareNumbers(a.name.string.length, b.name.string.length)) return order;
    return digestOf(a).compare(digestOf(b));
}

}  // namespace

int repElementsCompareFunc(const OZMREPELEMENT& a, const OZMREPELEMENT& b) {
    if (const int order = repElementsScopeCompareFunc(a, b)) return order;
    switch (a.type) {
        case OZMREPElementType::Instance: return ozmrepintVarStringCompareBinary(a, b);
        case OZMREPElementType::ExternalReference: return compareExternalReferences(a, b);
        default: return compareNames(a.name, b.name);
    }
}

}  // namespace kelvor::repo
