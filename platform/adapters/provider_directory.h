#pragma once

#include <atomic>
#include <shared_mutex>

#include "cmpihost.h"
#include "ozmlib/collector.h"

struct OZMREPFT;

namespace kelvor::adapters {

/// Leads from a class to its loaded provider. No lock is held while a provider loads, as its factory
/// may make a request that leads back here.
class ProviderDirectory {
public:
    void open(const OZMREPFT& repository, const PPAFT& adapter);
    /// Forgets the providers, which the adapter may then unload. No class has one from here on.
    void close();

    /// Both words are NULL when there is none.
    PPAProviderHandle find(CIMObjectPath* classPath);

private:
    PPAProviderHandle findByName(CIMString* name);

    std::atomic<const OZMREPFT*> repository_ = nullptr;  ///< NULL while closed.
    decltype(PPAFT::ppa_loadProvider) loadProvider_ = nullptr;
    std::shared_mutex mutex_;  ///< Guards loaded_.
    gc::Map<gc::WideString, PPAProviderHandle> loaded_;
};

}  // namespace kelvor::adapters
