// The tables of a provider that hands every call to one function, for the tests of both brokers.
#pragma once

#include <string>

#include "cmpi/cmpi.h"
#include "cmpibroker.h"

namespace kelvor::test {

/// What an entry of the provider was given. What it does not take is NULL.
struct ProbeCall {
    std::string entry;
    std::string kind;       ///< "Instance", "Association", "Method" or "Indication".
    std::string arguments;  ///< The texts, flags and property lists, each after a blank.
    const CMPIBroker* broker;
    const CMPIContext* context;
    const CMPIResult* result;
    const CMPIObjectPath* path;
    const CMPIInstance* instance;
    const CMPISelectExp* filter;
    const CMPIArgs* in;
    CMPIArgs* out;

    /// The handle of a probe's MI is its broker.
    template <typename MI>
    static ProbeCall of(const char* name, const MI* mi, auto... given) {
        ProbeCall call{name, MITraits<MI>::kName, "", static_cast<const CMPIBroker*>(mi->hdl)};
        (call.take(given), ...);
        return call;
    }

private:
    void take(const CMPIContext* given) { context = given; }
    void take(const CMPIResult* given) { result = given; }
    void take(const CMPIObjectPath* given) { path = given; }
    void take(const CMPIInstance* given) { instance = given; }
    void take(const CMPISelectExp* given) { filter = given; }
    void take(const CMPIArgs* given) { in = given; }
    void take(CMPIArgs* given) { out = given; }
    void take(const char* text) { arguments += std::string(" ") + (text ? text : "NULL"); }
    void take(CMPIBoolean flag) { take(flag ? "true" : "false"); }
    void take(const char** names) {
        if (!names) return take("all");
        for (; *names; ++names) take(*names);
    }
};

#define PROBE_ENTRY(name) \
    .name = [](auto* mi, auto... given) { return Serve(ProbeCall::of(#name, mi, given...)); }

/// Complete and valid, until a test changes them.
template <CMPIStatus (*Serve)(const ProbeCall&)>
struct ProbeTables {
    CMPIInstanceMIFT instanceTable{
        .ftVersion = CMPIVersion200,
        PROBE_ENTRY(cleanup),
        PROBE_ENTRY(enumInstanceNames),
        PROBE_ENTRY(enumInstances),
        PROBE_ENTRY(getInstance),
        PROBE_ENTRY(createInstance),
        PROBE_ENTRY(modifyInstance),
        PROBE_ENTRY(deleteInstance),
        PROBE_ENTRY(execQuery),
    };
    CMPIAssociationMIFT associationTable{
        .ftVersion = CMPIVersion200,
        PROBE_ENTRY(cleanup),
        PROBE_ENTRY(associators),
        PROBE_ENTRY(associatorNames),
        PROBE_ENTRY(references),
        PROBE_ENTRY(referenceNames),
    };
    CMPIMethodMIFT methodTable{.ftVersion = CMPIVersion100, PROBE_ENTRY(cleanup), PROBE_ENTRY(invokeMethod)};
    CMPIIndicationMIFT indicationTable{
        .ftVersion = CMPIVersion200,
        PROBE_ENTRY(cleanup),
        PROBE_ENTRY(authorizeFilter),
        PROBE_ENTRY(mustPoll),
        PROBE_ENTRY(activateFilter),
        PROBE_ENTRY(deActivateFilter),
        PROBE_ENTRY(enableIndications),
        PROBE_ENTRY(disableIndications),
    };
};

#undef PROBE_ENTRY

}  // namespace kelvor::test
