// Reads that the server answers from what it remembers, against the first.
#include <gmock/gmock.h>

#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

constexpr char kNamespace[] = "root/cimv2";

// Reads everything twice with the same parameters and compares the two bodies. The first call has
// to succeed, or orThrow ends the test: otherwise two equal error answers would pass as a match.
TEST(RepeatedReads, AnswerTheBytesOfTheFirst) {
    SKIP_WITHOUT_DMTF_DATA();
    const RunningServer server;
    server.loadDmtfSchema(kNamespace);
    CimClient client = server.client(kNamespace);
    const std::vector<xml::Parameters> readings = {
        {{"LocalOnly", xml::value("FALSE")}, {"IncludeClassOrigin", xml::value("TRUE")}},
        {{"LocalOnly", xml::value("TRUE")}},
        {{"LocalOnly", xml::value("FALSE")}, {"IncludeQualifiers", xml::value("FALSE")}},
    };
    // A sample of the schema, which keeps the test short under the sanitizers.
    constexpr size_t kEvery = 9;
    const std::vector<std::string>& classes = dmtfSchema().classes;
    // Takes the classes at 0, 9, 18 and so on; with three readings, each read twice, a sampled
    // class costs six calls.
    for (size_t i = 0; i < classes.size(); i += kEvery) {
        const std::string name = XmlElement::parse(classes[i])["NAME"];
        // The reading is a copy, because each class appends its own ClassName and the shared list
        // has to stay without one.
        for (xml::Parameters reading : readings) {
            reading.emplace_back("ClassName", xml::className(name));
            const std::string first = client.call("GetClass", reading).orThrow().body;
            EXPECT_EQ(client.call("GetClass", reading).body, first) << name;
        }
    }
    // Qualifier declarations are all read, without sampling.
    for (const std::string& declaration : dmtfSchema().qualifierTypes) {
        const xml::Parameters reading = {
            {"QualifierName", xml::value(XmlElement::parse(declaration)["NAME"])}};
        const std::string first = client.call("GetQualifier", reading).orThrow().body;
        EXPECT_EQ(client.call("GetQualifier", reading).body, first) << declaration;
    }
}

}  // namespace
}  // namespace kelvor::test
