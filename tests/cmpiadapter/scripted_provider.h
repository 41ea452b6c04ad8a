// The provider adapter with one loaded provider, whose behaviour a test writes as a lambda.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "cimapi.h"
#include "cmpi/cmpi.h"
#include "cmpihost.h"
#include "kelvor/handle.h"
#include "support/probe_tables.h"

namespace kelvor::test {

inline constexpr CMPIStatus kDone = {CMPI_RC_OK, nullptr};

/// Hands the call to the ScriptedProvider that lives.
CMPIStatus serveByScript(const ProbeCall& call);

/// Initialises the adapter while it lives. There is one at a time.
class ScriptedProvider : public ProbeTables<serveByScript> {
public:
    ScriptedProvider();
    ScriptedProvider(const ScriptedProvider&) = delete;
    ScriptedProvider& operator=(const ScriptedProvider&) = delete;
    ~ScriptedProvider();

    static PPAProviderHandle load(const char16_t* name = u"TestProvider", const char16_t* key = u"key");

    /// Every slot of every MI, the clean-ups included.
    std::function<CMPIStatus(const ProbeCall&)> serve = [](const ProbeCall&) { return kDone; };
    /// Sees each factory's answer, and may change it.
    std::function<void(const std::string& kind, void*& mi, CMPIStatus* status)> onFactory;

    PPAFT table{};
    KelvorHandle kelvor{};
    const CMPIBroker* broker = nullptr;  ///< These three are set by the first factory that runs.
    const CMPIContext* factoryContext = nullptr;
    std::string factoryName;
};

/// root/test:<className>, with the key Id when one is given.
CIMObjectPath* testPath(const char16_t* className = u"Thing", const char16_t* id = nullptr);
CIMList* nameList(std::initializer_list<const char16_t*> names);

// Texts to compare with. What is absent reads "NULL".
std::string show(const char* text);
std::string show(const CIMString* text);
std::string show(const CMPIString* text);
std::string show(const CIMValue* value);
std::string show(const CIMObjectPath* path);
std::string show(const CMPIObjectPath* path);
/// The path and the properties: /root/test:Thing.Id="a" {Id="a",Size=1}
std::string show(const CIMInstance* instance);
/// The code, and the message if there is one: "6 Object not found".
std::string show(const CMPIStatus& status);
std::string show(const ReturnCode* result);

}  // namespace kelvor::test
