// Many clients at once. Each works on classes and instances that carry a number of its own, so it knows
// what every answer must be, whatever the others do meanwhile.
#include <gmock/gmock.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "cimapi/return_code.h"
#include "class_comparison.h"
#include "long_form.h"
#include "ozmlib/collector.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using Texts = std::vector<std::string>;

constexpr int kClients = 32;

/// Being a kind of device, it comes and goes under the enumerations and queries of other clients.
std::string numberedClass(const std::string& number) {
    std::string tooLongForARecord;
    while (tooLongForARecord.size() < 500) tooLongForARecord += number;
    return xml::join("<CLASS NAME=\"Load_", number, "\" SUPERCLASS=\"Example_Device\">",
                     xml::qualifier("Provider", "string", "ExampleProvider"),
                     xml::property("Number" + number, "uint32", number),
                     xml::property("Text", "string", tooLongForARecord), "<METHOD NAME=\"Run", number,
                     R"(" TYPE="uint32"><PARAMETER NAME="Times" TYPE="uint8"/></METHOD></CLASS>)");
}

xml::Parameters ofClass(const std::string& name) {
    return {{"ClassName", xml::className(name)}};
}

/// For each element of a kind, its values in the order of the answer: "fan0 Case fan 5 ".
Texts valuesOfEach(const CimAnswer& answer, std::string_view kind, std::string_view valueKind) {
    Texts found;
    const XmlElement document = answer.xml();
    for (const XmlElement* element : document.findAll(kind)) {
        std::string& line = found.emplace_back();
        for (const XmlElement* value : element->findAll(valueKind)) line += value->text + ' ';
    }
    return found;
}

Texts instancesIn(const CimAnswer& answer) {
    return valuesOfEach(answer, "INSTANCE", "VALUE");
}

Texts keysIn(const CimAnswer& answer, std::string_view kind = "INSTANCENAME") {
    return valuesOfEach(answer, kind, "KEYVALUE");
}

/// One pass through the operations, from creating a class, a device and a fan to deleting them.
class Round {
public:
    Round(CimClient& client, int number) : client_(client), number_(std::to_string(number)) {}

    /// Answers the number of its requests.
    int run() {
        createClass();
        createInstances();
        changeDevice();
        enumerateAndQuery();
        followAssociations();
        deleteAll();
        return requests_;
    }

private:
    CimAnswer call(std::string_view operation, const xml::Parameters& parameters) {
        const std::string id = number_ + '-' + std::to_string(++requests_);
        CimAnswer answer = client_.send(xml::intrinsicCall(operation, kExampleNamespace, parameters, id));
        EXPECT_THAT(answer.body, HasSubstr("<MESSAGE ID=\"" + id + '"')) << operation << answer.head;
        return answer;
    }

    void createClass() {
        const std::string sent = numberedClass(number_);
        call("CreateClass", {{"NewClass", sent}}).orThrow();
        expectReadBack(XmlElement::parse(sent), call("GetClass", ofClass(class_)).xml().find("CLASS"));
        EXPECT_THAT(call("EnumerateClassNames", ofClass("Example_Device")).body,
                    HasSubstr('"' + class_ + '"'));

        const XmlElement whole =
            call("GetClass", {ofClass(class_).front(), {"LocalOnly", xml::value("FALSE")}}).xml();
        Texts properties;
        for (const XmlElement* property : whole.findAll("PROPERTY"))
            properties.push_back((*property)["NAME"]);
        EXPECT_THAT(properties, testing::UnorderedElementsAre("Enabled", "Model", "Name", "Number" + number_,
                                                              "Text", "Watts"));
    }

    CimAnswer create(std::string_view ofClass, const std::string& properties) {
        return call("CreateInstance", {{"NewInstance", xml::instance(ofClass, properties)}});
    }

    void createInstances() {
        const auto reference = [](std::string_view role, const std::string& path) {
            return xml::join("<PROPERTY.REFERENCE NAME=\"", role, "\"><VALUE.REFERENCE>", path,
                             "</VALUE.REFERENCE></PROPERTY.REFERENCE>");
        };
        EXPECT_THAT(keysIn(create("Example_Device", xml::property("Name", "string", device_))),
                    ElementsAre(device_ + ' '));
        EXPECT_THAT(keysIn(create("Example_Fan", xml::property("Name", "string", fan_))),
                    ElementsAre(fan_ + ' '));
        EXPECT_THAT(
            keysIn(create("Example_Cools", reference("Fan", fanPath_) + reference("Device", devicePath_))),
            ElementsAre(coolingKeys_));
    }

    void changeDevice() {
        const std::string changed = xml::instance("Example_Device", xml::property("Model", "string", model_));
        call("ModifyInstance", {{"ModifiedInstance", xml::join("<VALUE.NAMEDINSTANCE>", devicePath_, changed,
                                                               "</VALUE.NAMEDINSTANCE>")}})
            .orThrow();
        xml::Parameters watts = {{"InstanceName", devicePath_}, {"PropertyName", xml::value("Watts")}};
        call("SetProperty", {watts[0], watts[1], {"NewValue", xml::value(number_)}}).orThrow();
        EXPECT_EQ(call("GetProperty", watts).xml().find("VALUE").text, number_);
        client_.invoke("SetEnabled", devicePath_, xml::paramValue("Enabled", "boolean", "TRUE")).orThrow();
        ++requests_;
        EXPECT_THAT(instancesIn(call("GetInstance", {{"InstanceName", devicePath_}})),
                    ElementsAre(deviceValues_));
    }

    void enumerateAndQuery() {
        EXPECT_THAT(instancesIn(call("EnumerateInstances", ofClass("Example_Device"))),
                    Contains(deviceValues_));
        EXPECT_THAT(keysIn(call("EnumerateInstanceNames", ofClass("Example_Fan"))),
                    IsSupersetOf(Texts{"fan0 ", "fan1 ", fan_ + ' '}));
        const std::string query =
            xml::join("SELECT * FROM Example_Device WHERE Watts = ", number_, " AND Model = '", model_, "'");
        EXPECT_THAT(instancesIn(call("ExecQuery", {{"QueryLanguage", xml::value("DMTF:CQL")},
                                                   {"Query", xml::value(query)}})),
                    ElementsAre(deviceValues_));
    }

    void followAssociations() {
        const xml::Parameters ofFan = {{"ObjectName", fanPath_}};
        const xml::Parameters ofDevice = {{"ObjectName", devicePath_}};
        EXPECT_THAT(instancesIn(call("Associators", ofFan)), ElementsAre(deviceValues_));
        EXPECT_THAT(keysIn(call("AssociatorNames", ofDevice)), ElementsAre(fan_ + ' '));
        EXPECT_THAT(keysIn(call("References", ofFan), "INSTANCE"), ElementsAre(coolingKeys_));
        EXPECT_THAT(keysIn(call("ReferenceNames", ofDevice)), ElementsAre(coolingKeys_));
        EXPECT_EQ(
            call("ReferenceNames", {{"ObjectName", xml::className(class_)}}).xml().find("CLASSNAME")["NAME"],
            "Example_Cools");
    }

    void deleteAll() {
        call("DeleteInstance", {{"InstanceName", fanPath_}}).orThrow();
        EXPECT_THAT(keysIn(call("AssociatorNames", {{"ObjectName", devicePath_}})), IsEmpty());
        call("DeleteInstance", {{"InstanceName", devicePath_}}).orThrow();
        EXPECT_EQ(call("GetInstance", {{"InstanceName", devicePath_}}).code(), CIM_ERR_NOT_FOUND);
        call("DeleteClass", ofClass(class_)).orThrow();
        EXPECT_EQ(call("GetClass", ofClass(class_)).code(), CIM_ERR_NOT_FOUND);
    }

    CimClient& client_;
    int requests_ = 0;
    const std::string number_;
    const std::string class_ = "Load_" + number_;
    const std::string device_ = "device" + number_;
    const std::string fan_ = "fan-" + number_;
    const std::string model_ = "model" + number_;
    const std::string devicePath_ = xml::instanceName("Example_Device", "Name", device_);
    const std::string fanPath_ = xml::instanceName("Example_Fan", "Name", fan_);
    const std::string deviceValues_ = xml::join(device_, " ", model_, " ", number_, " true ");
    const std::string coolingKeys_ = xml::join(fan_, " ", device_, " ");
};

class Load : public testing::Test {
protected:
    Load() {
        server_.loadExample();
        const std::string members = xml::qualifier("Provider", "string", "TestCollectingProvider") +
                                    R"(<METHOD NAME="Collect" TYPE="uint32"/>)";
        server_.client().define(xml::cimClass("Test_Collector", members)).orThrow();
    }

    /// Goes on until so many requests have been made in all.
    void runRoundsUpTo(int requests) {
        constexpr int kRoundsBetweenCollections = 4;
        onClients(kClients, [&](int) {
            CimClient client = server_.client();
            while (requests_ < requests && !HasFailure()) {
                const int number = ++rounds_;
                requests_ += Round(client, number).run();
                if (number % kRoundsBetweenCollections == 0)
                    client.invoke("Collect", xml::className("Test_Collector")).orThrow();
            }
        });
    }

    /// With a page cache that is full after the warm-up, and so does not pass for a leak.
    RunningServer server_{"[Repository]\nMemory = 262144"};
    std::atomic<int> rounds_ = 0;
    std::atomic<int> requests_ = 0;
};

TEST_F(Load, MixedClientsGetTheirOwnAnswersAndMemoryStaysFlat) {
    // On the C heap nothing is collected: memory grows with every request.
    const int requests = gc::kCollects ? shortOrLong(10'000, 1'000'000) : shortOrLong(2'000, 20'000);
    constexpr int kStages = 5;
    std::vector<double> megabytes;
    for (int stage = 1; stage <= kStages && !HasFailure(); ++stage) {
        runRoundsUpTo(requests / kStages * stage);
        megabytes.push_back(server_.process().residentMegabytes());
        std::cout << requests_ << " requests: " << megabytes.back() << " MB" << std::endl;
    }
    if (gc::kCollects) {
        // The heap swings by some megabytes, and more so after a short warm-up.
        EXPECT_LT(megabytes.back() - megabytes.front(), shortOrLong(24, 12));
    }
    EXPECT_EQ(server_.stop(), 0);
}

TEST_F(Load, AStopLosesNothingThatWasAcknowledged) {
    constexpr int kClassesBeforeAStop = 200;
    std::atomic<int> numbers = 0;
    for (int stops = shortOrLong(1, 20); stops > 0 && !HasFailure(); --stops) {
        std::vector<Texts> acknowledged(kClients);
        std::atomic<int> created = 0;
        onClients(kClients, [&](int writer) {
            for (CimClient client = server_.client();;) {
                const std::string number = std::to_string(++numbers);
                const CimAnswer answer = client.define(numberedClass(number));
                if (answer.code() == CimAnswer::kNoAnswer) return;
                answer.orThrow();
                acknowledged[writer].push_back(number);
                if (++created == kClassesBeforeAStop) kill(server_.process().id(), SIGTERM);
            }
        });
        ASSERT_GE(created, kClassesBeforeAStop);
        ASSERT_EQ(server_.waitForEnd(), 0);

        server_.start();
        onClients(kClients, [&](int writer) {
            CimClient client = server_.client();
            for (const std::string& number : acknowledged[writer]) {
                expectReadBack(XmlElement::parse(numberedClass(number)),
                               client.call("GetClass", ofClass("Load_" + number)).xml().find("CLASS"));
            }
        });
    }
}

}  // namespace
}  // namespace kelvor::test
