#pragma once

#include <gmock/gmock.h>

#include "scripted_provider.h"

namespace kelvor::test {

/// The adapter with its provider loaded. A test may call the broker as a provider's own thread would.
class AdapterTest : public testing::Test, public ScriptedProvider {
protected:
    CMPIObjectPath* newPath(const char* id = nullptr) const {
        CMPIObjectPath* path = CMNewObjectPath(broker, "root/test", "Thing", nullptr);
        if (id) CMAddKey(path, "Id", id, CMPI_chars);
        return path;
    }

    CMPIInstance* newThing(const char* id = nullptr) const {
        return CMNewInstance(broker, newPath(id), nullptr);
    }

    static const CIMInstance* contentOf(const CMPIInstance* instance) {
        return instance ? static_cast<const CIMInstance*>(instance->hdl) : nullptr;
    }

    const PPAProviderHandle handle = load();
    CMPIProvider* const provider = handle.provider;  // The adapter's map keeps it alive.
    const CMPIProviderIF& ops = *handle.ops;
    CMPIStatus status = {CMPI_RC_ERROR, nullptr};  // Its message is pinned.
};

}  // namespace kelvor::test
