#pragma once

#include <string>

#include "OZMcimxml.h"
#include "ozmlib/guards.h"

namespace kelvor::test {

/// The codec's whole answer to a body.
inline std::string answerOf(const char* body, KelvorHandle* table) {
    const Owned<PoolString, CIMXML_releaseMessageHandler> record(
        CIMXML_RequestMessage_Handler(body, nullptr, table));
    return CIMXML_getResponseFromMessageHandler(record.get());
}

}  // namespace kelvor::test
