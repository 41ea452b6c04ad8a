// One library that plays every module: security, indications, provider adapter and HTTP adapter.
#pragma once

#include <functional>
#include <string>

#include "kelvor/handle.h"
#include "ozmlib/export.h"

namespace kelvor::test {

struct Recording {
    /// Told the name of each entry that is called. False makes it fail.
    std::function<bool(const std::string& entry)> onCall;
    KelvorHandle* kelvor;  ///< As the last entry that takes it was given it.
};

}  // namespace kelvor::test

OZM_API kelvor::test::Recording* recording();
