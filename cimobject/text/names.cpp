// The spellings of a namespace and of a module.
#include "text/names.h"

#include "ozmlib/module.h"
#include "runtime/failure.h"

using namespace kelvor;
using namespace kelvor::cim;

CIMString* newInternalNamespaceString(const CIMString* nameSpace) {
    const std::u16string_view name = withoutLeading(viewOf(nameSpace), u"/");
    return name.empty() ? newCIMStringEmpty() : newString(name);
}

CIMString* newPublicNamespaceString(const CIMString* nameSpace) {
    if (viewOf(nameSpace).starts_with(u'/')) return copyCIMString(nameSpace);
    OwnedString name(newCIMString(u"/"));
    return name && isSuccessfulFree(cimStringCat(name.get(), nameSpace)) ? name.release() : nullptr;
}

CIMString* resolveLibraryName(const CIMString* moduleName) {
    constexpr uint32_t kFileNameSize = 260;
    if (!hasText(moduleName)) return nullptr;

    char16_t fileName[kFileNameSize];
    if (const OZMERROR error = ozmModuleTransformNameW(moduleName->buffer, fileName, kFileNameSize)) {
        return failed(u"apiext: resolveLibraryName() could not transform name [0x%02X - %ls]", error,
                      ozmErrorGetString(error));
    }
    if (CIMString* resolved = newCIMString(fileName)) return resolved;
    return failed(u"apiext: resolveLibraryName() could not create string [0x%02X - %ls]",
                  OZMERROR_OUT_OF_MEMORY, ozmErrorGetString(OZMERROR_OUT_OF_MEMORY));
}
