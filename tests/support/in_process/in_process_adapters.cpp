/*
 * Fills the two tables of functions through which the host starts and stops listening and asks for
 * providers. Starting publishes the object manager in adapters.listening and stopping clears it,
 * so the pointer also tells whether the server is up. Every provider that loadProvider hands out
 * shares the one table adapters.scripted.
 */
#include "in_process_adapters.h"

#include "cimapi.h"
#include "platform/adapters.h"

namespace {

/// A scripted provider is its name, which says what it serves.
using Name = const char16_t*;
Name instances = u"ScriptedInstances";
Name methods = u"ScriptedMethods";
Name associations = u"ScriptedAssociations";

// The address of the variable is the provider's identity and is not read as a CMPIProvider here,
// so name must be one of the variables above and not a copy.
CMPIProvider* providerOf(Name& name) {
    return reinterpret_cast<CMPIProvider*>(&name);
}

template <Name& name>
int is(CMPIProvider* provider) {
    return provider == providerOf(name);
}

KelvorHandle* objectManager = nullptr;

kelvor::test::InProcessAdapters adapters = {
    .scripted = {.isInstanceProvider = is<instances>,
                 .isAssociationProvider = is<associations>,
                 .isMethodProvider = is<methods>},
};

PPAProviderHandle loadProvider(CIMString*, CIMString* wanted, void*, CIMString*) {
    for (Name* name : {&instances, &methods, &associations}) {
        if (kelvor::viewOf(wanted) == *name) return {providerOf(*name), &adapters.scripted};
    }
    return {};
}

}  // namespace

kelvor::test::InProcessAdapters* inProcessAdapters() {
    return &adapters;
}

int cpa_initialize(CPAFT* table, KelvorHandle* kelvor, CIMInstance*) {
    // Kept for cpa_start, whose lambda captures nothing.
    objectManager = kelvor;
    table->cpa_start = [] {
        adapters.listening = objectManager;
        return 1;
    };
    table->cpa_stop = [] { adapters.listening = nullptr; };
    return 1;
}

int ppa_initialize(PPAFT* table, KelvorHandle*, void*) {
    *table = {.ppa_terminate = [] {}, .ppa_loadProvider = loadProvider};
    return 1;
}
