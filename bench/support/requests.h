// Driving the running server from a benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/server/cim_client.h"

namespace kelvor::bench {

/// Sends the documents in turn, again and again, on one connection; each answer counts as an item.
inline void repeat(benchmark::State& state, int port, const std::vector<std::string>& documents) {
    std::vector<std::string> requests;
    test::HttpConnection connection(port);
    for (const std::string& document : documents) {
        requests.push_back(test::httpPost(document));
        test::CimAnswer{connection.exchange(requests.back())}.orThrow();
    }
    auto next = requests.begin();
    for ([[maybe_unused]] auto _ : state) {
        if (connection.exchange(*next).status() != 200) state.SkipWithError("no answer");
        if (++next == requests.end()) next = requests.begin();
    }
    state.SetItemsProcessed(state.iterations());
}

/// Creates the example's device number i, of a few watts.
inline void createDevice(test::CimClient& client, int i) {
    namespace xml = test::xml;
    const std::string properties = xml::property("Name", "string", "device" + std::to_string(i)) +
                                   xml::property("Model", "string", "Generated") +
                                   xml::property("Watts", "uint32", std::to_string(i % 1000)) +
                                   xml::property("Enabled", "boolean", "TRUE");
    client.call("CreateInstance", {{"NewInstance", xml::instance("Example_Device", properties)}}).orThrow();
}

}  // namespace kelvor::bench
