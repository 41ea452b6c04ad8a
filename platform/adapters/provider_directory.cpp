#include "provider_directory.h"

#include <filesystem>
#include <mutex>

#include "cimapi.h"
#include "ozmlib/module.h"
#include "ozmrepository.h"

namespace kelvor::adapters {
namespace {

bool isPlainName(std::u16string_view name) {
    const auto isPlain = [](char16_t unit) {
        return isAsciiLetter(unit) || isAsciiDigit(unit) ||
               viewOf(u"_-+.").find(unit) != std::u16string_view::npos;
    };
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), isPlain);
}

/// The name is a client's text, and the loader would take a path or any library of the system.
bool isInstalled(std::u16string_view name) {
    if (!isPlainName(name)) return false;
    const std::filesystem::path libraries = ozmModuleGetDirectory();
    std::error_code error;
    return is_regular_file(libraries / "providers" / (narrow(name) + OZMMODULE_EXTENSION), error);
}

}  // namespace

void ProviderDirectory::open(const OZMREPFT& repository, const PPAFT& adapter) {
    loadProvider_ = adapter.ppa_loadProvider;
    repository_ = &repository;
}

void ProviderDirectory::close() {
    const std::unique_lock lock(mutex_);
    repository_ = nullptr;
    loaded_.clear();
}

PPAProviderHandle ProviderDirectory::find(CIMObjectPath* classPath) {
    const OZMREPFT* repository = repository_;
    if (!repository || !classPath) return {};
    OwnedString name;
    const OZMERROR error = repository->ozmrepGetClassProvider(repository->handle, classPath, out(name));
    if (error == OZMERROR_SUCCESS) return findByName(name.get());
    if (error != OZMERROR_NOT_FOUND && error != OZMERROR_INVALID_PARAMETER) {
        CIM_LOG(kLogError, u"Could not read the provider of class %ls: %ls",
                formatStringParam(classPath->className), ozmErrorGetString(error));
    }
    return {};
}

PPAProviderHandle ProviderDirectory::findByName(CIMString* name) {
    {
        const std::shared_lock lock(mutex_);
        if (const auto known = loaded_.find(viewOf(name)); known != loaded_.end()) return known->second;
    }
    if (!isInstalled(viewOf(name))) {
        CIM_LOG(kLogError, u"Provider '%ls' is not a library in %s/providers", formatStringParam(name),
                ozmModuleGetDirectory());
        return {};
    }
    // One key for each library: threads that race to this point all get the same provider.
    const PPAProviderHandle provider = loadProvider_(name, name, nullptr, name);
    if (!provider.provider) {
        CIM_LOG(kLogError, u"Provider '%ls' could not be loaded", formatStringParam(name));
        return {};
    }
    const std::unique_lock lock(mutex_);
    if (!repository_) return {};
    loaded_.emplace(viewOf(name), provider);
    return provider;
}

}  // namespace kelvor::adapters
