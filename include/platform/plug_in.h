// A module that the settings name. Inline only: it needs nothing but ozmlib.
#pragma once

#include <string>

#include "ozmlib/module.h"

namespace kelvor {

/// Loads a module and binds its exports, telling the host in words (ozmError) what went wrong. The
/// module is unloaded with the object, unless it was released.
class PlugIn {
public:
    /// The role is what the messages call it, such as "repository library".
    PlugIn(const char* role, std::string name) : role_(role), name_(std::move(name)) {}

    OZMERROR load() {
        const OZMERROR error = ozmModuleLoadA(name(), 0, out(module_));
        if (error == OZMERROR_SUCCESS) return error;
        ozmError(u"cannot load the %hs '%hs': %ls", role_, name(),
                 error == OZMERROR_NOT_FOUND ? u"library not found" : ozmErrorGetString(error));
        return error;
    }

    template <typename Function>
    OZMERROR bind(const char* symbol, Function*& function) const {
        if (bindSymbol(module(), symbol, function) == OZMERROR_SUCCESS && function) return OZMERROR_SUCCESS;
        ozmError(u"the %hs '%hs' lacks the entry point %hs", role_, name(), symbol);
        return OZMERROR_NOT_FOUND;
    }

    const char* name() const { return name_.c_str(); }
    OZMMODULE* module() const { return module_.get(); }
    OZMMODULE* release() { return module_.release(); }

private:
    const char* role_;
    std::string name_;
    OwnedModule module_;
};

}  // namespace kelvor
