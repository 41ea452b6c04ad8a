// Shared libraries by base name: "ozmrepository" is the file ozmrepository.so. A name without a
// slash is looked for beside ozmlib.so, then in providers/ there, then on the system's path.
// A module's symbols stay its own, and its code stays mapped after it is unloaded.
#pragma once

#include <cstdint>

#include "ozmlib/errors.h"
#include "ozmlib/guards.h"

struct OZMMODULE;
struct OZMI18NRESOURCES;

inline constexpr char OZMMODULE_EXTENSION[] = ".so";

/// OZMERROR_NOT_FOUND, silently, when the file is absent. Any other failure, such as a missing
/// dependency, is OZMERROR_OS_ERROR and is reported through ozmError.
OZM_API OZMERROR ozmModuleLoadA(const char* baseName, uint32_t ignored, OZMMODULE** module);
OZM_API OZMERROR ozmModuleLoadW(const char16_t* baseName, uint32_t ignored, OZMMODULE** module);
/// A refusal by the system is only warned of.
OZM_API OZMERROR ozmModuleUnload(OZMMODULE* module, uint32_t ignored = 0);

/// OZMERROR_NOT_FOUND, with a warning, leaves *function alone.
OZM_API OZMERROR ozmModuleGetSymbolA(OZMMODULE* module, const char* name, void** function);
OZM_API OZMERROR ozmModuleGetSymbolW(OZMMODULE* module, const char16_t* name, void** function);
/// For an export that a module may lack: NULL, without a warning.
OZM_API void* ozmModuleFindSymbol(OZMMODULE* module, const char* name);

/// Writes the file name, or nothing with OZMERROR_BUFFER_TOO_SMALL. size counts characters.
OZM_API OZMERROR ozmModuleTransformNameA(const char* baseName, char* buffer, uint32_t size);
OZM_API OZMERROR ozmModuleTransformNameW(const char16_t* baseName, char16_t* buffer, uint32_t size);

/// The absolute path, without a final slash, of the folder that holds ozmlib.so. Static.
OZM_API const char* ozmModuleGetDirectory();

/// Shared libraries have no string tables on Linux, so these two report a missing resource.
OZM_API OZMERROR ozmModuleGetResourceLength(OZMMODULE* module, uint32_t id, uint32_t* length);
OZM_API OZMERROR ozmModuleGetResource(OZMMODULE* module, uint32_t id, char16_t* buffer, uint32_t size);

/// A resource set loads the module "<baseName>.<locale>" on first use, "enus" for a NULL locale;
/// that module then serves every locale. baseName has fewer than 260 characters.
OZM_API OZMERROR ozmI18NLoadResources(const char16_t* baseName, OZMI18NRESOURCES** resources);
OZM_API OZMERROR ozmI18NGetString(OZMI18NRESOURCES* resources, const char16_t* locale, uint32_t id,
                                  char16_t* buffer, uint32_t size);
OZM_API OZMERROR ozmI18NFreeResources(OZMI18NRESOURCES* resources);

namespace kelvor {

struct UnloadModule {
    void operator()(OZMMODULE* module) const { ozmModuleUnload(module); }
};
using OwnedModule = std::unique_ptr<OZMMODULE, UnloadModule>;

/// ozmModuleGetSymbolA into a typed function pointer.
template <typename Function>
OZMERROR bindSymbol(OZMMODULE* module, const char* name, Function*& function) {
    void* address = nullptr;
    OZM_TRY(ozmModuleGetSymbolA(module, name, &address));
    function = reinterpret_cast<Function*>(address);
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor
