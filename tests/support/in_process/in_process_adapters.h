// The module that RunningKelvor puts in the place of the HTTP adapter and of the provider adapter.
#pragma once

#include <atomic>

#include "cmpihost.h"

namespace kelvor::test {

struct InProcessAdapters {
    std::atomic<KelvorHandle*> listening;  ///< Set while the HTTP adapter would listen.
    CMPIProviderIF scripted;
};

}  // namespace kelvor::test

OZM_API kelvor::test::InProcessAdapters* inProcessAdapters();
