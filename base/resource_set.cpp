// String resources, read from a module that is loaded for a locale on first use.
#include <array>

#include "ozmlib/format.h"
#include "ozmlib/memory.h"
#include "ozmlib/module.h"
#include "ozmlib/text.h"

using namespace kelvor;

struct OZMI18NRESOURCES {
    std::array<char16_t, 260> baseName;
    OZMMODULE* module;
};

OZMERROR ozmI18NLoadResources(const char16_t* baseName, OZMI18NRESOURCES** resources) {
    OZMI18NRESOURCES unloaded{};
    if (!copyTerminated(viewOf(baseName), unloaded.baseName)) return OZMERROR_INVALID_PARAMETER;
    return createHandle(resources, unloaded);
}

OZMERROR ozmI18NGetString(OZMI18NRESOURCES* resources, const char16_t* locale, uint32_t id, char16_t* buffer,
                          uint32_t size) {
    return guarded([&] {
        if (!resources->module) {
            const std::u16string name =
                formatWide(u"%s.%s", resources->baseName.data(), locale ? locale : u"enus");
            OZM_TRY(ozmModuleLoadW(name.c_str(), 0, &resources->module));
        }
        return ozmModuleGetResource(resources->module, id, buffer, size);
    });
}

OZMERROR ozmI18NFreeResources(OZMI18NRESOURCES* resources) {
    const OwnedHandle<OZMI18NRESOURCES> owned(resources);
    return resources->module ? ozmModuleUnload(resources->module) : OZMERROR_SUCCESS;
}
