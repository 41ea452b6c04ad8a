#include "ozmlib/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ozmlib/collector.h"
#include "ozmlib/memory.h"
#include "ozmlib/text.h"

using namespace kelvor;

struct OZMMODULE {
    void* library;
};

namespace {

/// Resolved at load, before anyone can change the working directory.
const char* const libraryDirectory = [] {
    static char path[PATH_MAX] = ".";
    Dl_info self{};
    if (dladdr(path, &self) && realpath(self.dli_fname, path)) path[std::string_view(path).rfind('/')] = 0;
    return path;
}();

bool isPath(std::string_view fileName) {
    return fileName.find('/') != std::string_view::npos;
}
bool isPresent(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

/// Searches our own folders by hand: a run path would not serve where a sanitizer stands in for dlopen.
std::string locate(std::string_view baseName) {
    std::string fileName = std::string(baseName) + OZMMODULE_EXTENSION;
    if (isPath(fileName)) return fileName;
    for (const char* folder : {"/", "/providers/"}) {
        std::string path = libraryDirectory + (folder + fileName);
        if (isPresent(path)) return path;
    }
    return fileName;
}

/// The loader names a file by its full path once it has found it, and a dependency by that one's name.
bool isAbsent(const std::string& fileName, std::string_view loaderMessage) {
    return isPath(fileName) ? !isPresent(fileName) : loaderMessage.starts_with(fileName + ": ");
}

void* openLibrary(const std::string& fileName) {
    // A load that fails unmaps data that a running collection may be about to scan.
    gc::disable();
    const ScopeGuard resume(gc::enable);
    errno = 0;
    return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

/// What each of the two loading entries reports to the host.
struct LoadMessages {
    const char16_t* noHandle;
    const char16_t* notLoaded;
};
constexpr LoadMessages kNarrowLoadMessages = {
    u"ozmmoduleWin32: ozmModuleLoadA() could not allocate module handle [0x%02X]\n",
    u"ozmmoduleWin32: ozmModuleLoadA() could not load module [%ld][0x%02X]\n",
};
constexpr LoadMessages kWideLoadMessages = {
    u"ozmmoduleWin32: ozmModuleLoadW() could not allocate module handle [0x%02X]\n",
    u"ozmmoduleWin32: ozmModuleLoadW() could not load module [%ld][0x%02X]\n",
};

OZMERROR load(std::string_view baseName, const LoadMessages& messages, OZMMODULE** module) {
    OwnedHandle<OZMMODULE> loaded(newHandle<OZMMODULE>());
    if (!loaded) {
        ozmError(messages.noHandle, OZMERROR_OUT_OF_MEMORY);
        return OZMERROR_OUT_OF_MEMORY;
    }

    const std::string fileName = locate(baseName);
    loaded->library = openLibrary(fileName);
    if (!loaded->library) {
        const int systemError = errno;
        const std::string message(viewOf(dlerror()));
        if (isAbsent(fileName, message)) return OZMERROR_NOT_FOUND;
        ozmError(messages.notLoaded, systemError, OZMERROR_OS_ERROR);
        ozmWarning(u"%S\n", message.c_str());  // The loader sets no useful error number.
        return OZMERROR_OS_ERROR;
    }
    *module = loaded.release();
    return OZMERROR_SUCCESS;
}

template <typename Char>
OZMERROR transformName(const Char* baseName, Char* buffer, uint32_t size) {
    const std::basic_string_view<Char> name = viewOf(baseName);
    if (name.size() + sizeof OZMMODULE_EXTENSION > size) return OZMERROR_BUFFER_TOO_SMALL;
    std::copy_n(OZMMODULE_EXTENSION, sizeof OZMMODULE_EXTENSION, std::copy(name.begin(), name.end(), buffer));
    return OZMERROR_SUCCESS;
}

}  // namespace

OZMERROR ozmModuleLoadA(const char* baseName, uint32_t, OZMMODULE** module) {
    return guarded([&] { return load(viewOf(baseName), kNarrowLoadMessages, module); });
}

OZMERROR ozmModuleLoadW(const char16_t* baseName, uint32_t, OZMMODULE** module) {
    return guarded([&] {
        const std::optional<std::string> name = toUtf8(viewOf(baseName));
        return name ? load(*name, kWideLoadMessages, module) : OZMERROR_NOT_FOUND;
    });
}

OZMERROR ozmModuleUnload(OZMMODULE* module, uint32_t) {
    if (dlclose(module->library) == 0) {
        deleteHandle(module);
    } else {
        ozmWarning(u"ozmmoduleWin32: ozmModuleUnload() could not unload module [%ld][0x%02X]\n", errno,
                   OZMERROR_SUCCESS);
    }
    return OZMERROR_SUCCESS;
}

void* ozmModuleFindSymbol(OZMMODULE* module, const char* name) {
    return dlsym(module->library, name);
}

OZMERROR ozmModuleGetSymbolA(OZMMODULE* module, const char* name, void** function) {
    if (void* address = ozmModuleFindSymbol(module, name)) {
        *function = address;
        return OZMERROR_SUCCESS;
    }
    return guardedOr(OZMERROR_NOT_FOUND, [&] {
        ozmWarning(u"ozmModuleGetSymbolA() could not load symbol '%s' [%ld]", widen(name).c_str(), ENOENT);
        return OZMERROR_NOT_FOUND;
    });
}

OZMERROR ozmModuleGetSymbolW(OZMMODULE* module, const char16_t* name, void** function) {
    const OZMERROR result = guarded([&] {
        if (const auto narrowName = toUtf8(name))
            return ozmModuleGetSymbolA(module, narrowName->c_str(), function);
        ozmError(u"ozmModuleGetSymbolW() could not convert %S", narrow(name).c_str());
        return OZMERROR_FAILURE;
    });
    if (result == OZMERROR_OUT_OF_MEMORY) {
        ozmError(
            u"ozmmoduleWin32: ozmModuleGetSymbolW() could not allocate memory for symbol name [0x%02X]\n",
            result);
    }
    return result;
}

OZMERROR ozmModuleTransformNameA(const char* baseName, char* buffer, uint32_t size) {
    return transformName(baseName, buffer, size);
}
OZMERROR ozmModuleTransformNameW(const char16_t* baseName, char16_t* buffer, uint32_t size) {
    return transformName(baseName, buffer, size);
}

const char* ozmModuleGetDirectory() {
    return libraryDirectory;
}

OZMERROR ozmModuleGetResourceLength(OZMMODULE*, uint32_t, uint32_t*) {
    ozmError(u"ozmmoduleWin32: ozmModuleGetResourceLength() could not find resource [0x%02X]\n",
             OZMERROR_OS_ERROR);
    return OZMERROR_OS_ERROR;
}

OZMERROR ozmModuleGetResource(OZMMODULE*, uint32_t, char16_t* buffer, uint32_t size) {
    if (size > 0) buffer[0] = 0;
    ozmError(u"ozmmoduleWin32: ozmModuleGetResource() could not load string [%ld][0x%02X]\n", ENOENT,
             OZMERROR_FAILURE);
    return OZMERROR_FAILURE;
}
