// The CIM-XML codec against the parser beneath it, and against itself as the answer grows.
#include <expat.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "OZMcimxml.h"
#include "cimapi.h"
#include "decode/message.h"
#include "kelvor/handle.h"
#include "support/cimxml/cim_xml.h"
#include "support/cimxml/dmtf_data.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

using namespace test;

std::vector<std::string> createClassRequests(benchmark::State& state) {
    // SkipWithError marks the run but does not return. The loop over state then makes no
    // iteration, so whatever is built below goes unused.
    if (!haveDmtfData()) state.SkipWithError("KELVOR_DMTF_DIR does not name the DMTF's data");
    std::vector<std::string> requests;
    for (const std::string& cimClass : dmtfSchema().classes)
        requests.push_back(xml::request("CreateClass", xml::parameter("NewClass", cimClass)));
    return requests;
}

/// Without handlers, so that the parser does no more than check the document.
bool bareExpatPass(const std::string& body) {
    // A new parser for each body, since expat cannot parse a second document with the same one
    // unless it is reset.
    const Owned<XML_ParserStruct, XML_ParserFree> parser(XML_ParserCreate(nullptr));
    // XML_TRUE marks the body as the last piece, so a document that ends too early fails instead
    // of waiting for more.
    return XML_Parse(parser.get(), body.data(), static_cast<int>(body.size()), XML_TRUE) == XML_STATUS_OK;
}

// Two kinds of refusal count: no message at all, and a message that was read but marked faulty.
// The decoded message is destroyed on return, so its release is part of the time.
bool decodes(const std::string& body) {
    const std::optional<cimxml::CIMXMLMessageData> message = cimxml::cimxmlParseMessage(body);
    return message && !message->faulty;
}

// Both cases run through this loop over the same requests, so their times differ only by the
// reader that is passed in.
void readSchema(benchmark::State& state, bool (*read)(const std::string&)) {
    const std::vector<std::string> requests = createClassRequests(state);
    for ([[maybe_unused]] auto iteration : state) {
        // all_of stops at the first refusal, which would make a failing run look fast; the error
        // keeps such a time from being reported.
        if (!std::all_of(requests.begin(), requests.end(), read))
            state.SkipWithError("a request was refused");
    }
}
BENCHMARK_CAPTURE(readSchema, expat, bareExpatPass)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readSchema, codec, decodes)->Unit(benchmark::kMillisecond);
// Expat's own pass counts as 1 in this ratio, so a bound of 4 leaves the codec about three more
// passes' worth of time for its own work.
const Ratio kDecoding("decoding the DMTF schema against a bare expat pass", "readSchema/codec",
                      "readSchema/expat", atMost(4));

// One property of each kind that matters to the encoder: a key, a text with an ampersand that XML
// must escape, and a number.
CIMInstance* newDevice(uint32_t number) {
    const auto text = [](const std::string& content) { return newCIMValue(kTypeString, newString(content)); };
    CIMInstance* device = newInstance(newString("Example_Device"), newString("root/example"), nullptr);
    instanceAddProperty(device,
                        newPropertyKey(newString("Name"), nullptr, text("device " + std::to_string(number))));
    instanceAddProperty(
        device, newProperty(newString("Model"), nullptr, text("R&D mark 2"), kTypeString, nullptr, 0));
    instanceAddProperty(device, newProperty(newString("Watts"), nullptr, newCIMValue(kTypeUint32, &number),
                                            kTypeUint32, nullptr, 0));
    return device;
}

// The response is fetched through the record, so the record is released only afterwards.
void serve(const std::string& request, KelvorHandle& table) {
    PoolString* record = CIMXML_RequestMessage_Handler(request.c_str(), nullptr, &table);
    benchmark::DoNotOptimize(CIMXML_getResponseFromMessageHandler(record));
    CIMXML_releaseMessageHandler(record);
}

/// The whole answer to EnumerateInstances, without the time that making the instances takes.
void encodeInstances(benchmark::State& state) {
    // Static because the handler below is stored as a plain function pointer: its lambda can
    // capture nothing, but may name a static variable.
    static CIMList* prepared = nullptr;
    KelvorHandle table{};
    // Hands the list over and leaves null behind, so that no list is given out twice.
    table.ozm_EnumInstances = [](CIMObjectPath*, int, int, int, int, CIMList*, CIMList** instances) {
        *instances = std::exchange(prepared, nullptr);
        return success();
    };
    const std::string request =
        xml::request("EnumerateInstances", xml::parameter("ClassName", "<CLASSNAME NAME='C'/>"));
    for ([[maybe_unused]] auto iteration : state) {
        // The clock stands still while the instances are made. A new list is needed in each
        // iteration, because the handler gives the previous one away.
        state.PauseTiming();
        prepared = newCIMInstanceList();
        for (uint32_t number = 0; number < state.range(0); ++number)
            appendToList(prepared, newDevice(number));
        state.ResumeTiming();
        serve(request, table);
    }
    // Items are instances, so the ratio below compares the cost of one instance at both sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Long enough that both sizes meet as many collections as their share of the allocations: in a few
// iterations of the larger one, a single collection of the whole live heap decides the figure.
BENCHMARK(encodeInstances)->Arg(1000)->Arg(100000)->MinTime(3)->Unit(benchmark::kMillisecond);
// At a steady cost per instance the ratio is 1, though the larger answer takes about 100 times as
// long as a whole.
const Ratio kEncoding("encoding each of 100,000 instances against each of 1,000", "encodeInstances/100000",
                      "encodeInstances/1000", atMost(1.5));

/// What the codec adds to the most common small exchange.
void getInstance(benchmark::State& state) {
    KelvorHandle table{};
    // The instance is made within the call, so unlike in encodeInstances its making is part of the
    // time.
    table.ozm_GetInstance = [](CIMObjectPath*, int, int, int, CIMList*, CIMInstance** found) {
        *found = newDevice(1);
        return success();
    };
    // The key binding carries the name that newDevice(1) gives its device, so question and answer
    // agree.
    const std::string name =
        xml::element("INSTANCENAME", "CLASSNAME='Example_Device'",
                     xml::named("KEYBINDING", "Name", xml::element("KEYVALUE", "", "device 1")));
    const std::string request =
        xml::request("GetInstance",
                     xml::parameter("InstanceName", name) + xml::parameter("LocalOnly", xml::value("FALSE")));
    // Each thread runs this function on its own, so the table and the request are not shared
    // between threads.
    for ([[maybe_unused]] auto iteration : state) serve(request, table);
}
// Real time, because threads that wait for one another use no processor time and the delay would
// not show.
BENCHMARK(getInstance)->Unit(benchmark::kMicrosecond)->UseRealTime()->Threads(1)->Threads(8);

}  // namespace
}  // namespace kelvor::bench
