#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <initializer_list>
#include <utility>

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

    using Road = std::pair<const char*, std::function<void()>>;

    /// Takes each road a thousand times, and expects the heap to grow by less than slack for each.
    static void expectMemoryComesBack(std::initializer_list<Road> roads, size_t slack) {
        for (const auto& [name, road] : roads) {
            const size_t before = gc::heapSize();
            for (int i = 0; i < 1000; ++i) {
                road();
                if (i % 50 == 0) gc::collect();
            }
            EXPECT_LT(gc::heapSize(), before + slack) << name;
        }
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
