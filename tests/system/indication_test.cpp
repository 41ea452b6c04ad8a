// From the example's SetEnabled to a listener.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

class Indications : public testing::Test {
protected:
    Indications() { server_.loadExample(); }

    int setEnabled(const char* enabled) const {
        const std::string device = xml::instanceName("Example_Device", "Name", "disk0");
        return server_.client()
            .invoke("SetEnabled", device, xml::paramValue("Enabled", "boolean", enabled))
            .code();
    }

    bool reports(std::string_view problem) const {
        return eventually([&] { return server_.process().output().find(problem) != std::string::npos; });
    }

    std::optional<ListeningPort> listener_{std::in_place};
    const std::string address_ = "127.0.0.1:" + std::to_string(listener_->number());
    RunningServer server_{"[Indications]\nListener = " + address_ + "\n[Settings]\nTimeout = 1"};
};

TEST_F(Indications, ReachTheListenerAsValidExportRequestsInOrder) {
    for (const char* enabled : {"false", "true"}) ASSERT_EQ(setEnabled(enabled), 0);
    for (const char* enabled : {"false", "true"}) {
        HttpConnection connection(listener_->accept());
        const HttpMessage request = connection.receive();
        EXPECT_THAT(request.head,
                    AllOf(HasSubstr("Host: " + address_), HasSubstr("CIMExport: MethodRequest\r\n"),
                          HasSubstr("CIMExportMethod: ExportIndication\r\n")));
        EXPECT_EQ(cimXmlProblems(request.body), "");
        EXPECT_EQ(XmlElement::parse(request.body).find("INSTANCE")["CLASSNAME"], "Example_DeviceChanged");
        EXPECT_THAT(request.body, AllOf(HasSubstr("disk0"), HasSubstr(xml::value(enabled))));
        connection.send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    }
    EXPECT_EQ(server_.stop(), 0);
}

TEST_F(Indications, AListenerThatRefusesOrIsDownCostsOnlyALoggedError) {
    ASSERT_EQ(setEnabled("false"), 0);
    HttpConnection refusing(listener_->accept());
    refusing.receive();
    refusing.send("HTTP/1.1 503 Busy\r\n\r\n</CIM>");
    EXPECT_TRUE(reports("not delivered: HTTP status 503"));

    listener_.reset();
    ASSERT_EQ(setEnabled("true"), 0);
    EXPECT_TRUE(reports("not delivered: Connection refused"));
}

TEST_F(Indications, ASilentListenerTimesOutAndHoldsUpTheShutdownForItsTimeoutOnly) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(setEnabled(i % 2 ? "true" : "false"), 0);
    EXPECT_TRUE(reports("did not answer within 5 s"));
    EXPECT_EQ(server_.stop(), 0);
    EXPECT_THAT(server_.process().output(),
                AllOf(HasSubstr("given up when sending ended"), HasSubstr("that had not left")));
}

/// A provider that delivers many indications at once, to a listener of the test's.
class ManyIndications {
public:
    explicit ManyIndications(std::string_view settings)
        : server_("[Indications]\nListener = 127.0.0.1:" + std::to_string(listener_.number()) + "\n" +
                  std::string(settings)) {
        server_.loadExample();
        const std::string count = R"(<PARAMETER NAME="Count" TYPE="uint32">)" +
                                  xml::qualifier("In", "boolean", "TRUE") + "</PARAMETER>";
        server_.client()
            .define(xml::cimClass("Test_Announcer",
                                  xml::qualifier("Provider", "string", "TestAnnouncingProvider") +
                                      R"(<METHOD NAME="Announce" TYPE="uint32">)" + count + "</METHOD>"))
            .orThrow();
    }

    /// Answers how many indications the provider has had answered OK.
    std::string announce(int count) const {
        const CimAnswer answer =
            server_.client().invoke("Announce", xml::className("Test_Announcer"),
                                    xml::paramValue("Count", "uint32", std::to_string(count)));
        return answer.xml().find("RETURNVALUE").find("VALUE").text;
    }

    const ListeningPort& listener() const { return listener_; }
    RunningServer& server() { return server_; }

private:
    ListeningPort listener_;
    RunningServer server_;
};

TEST(IndicationsAtTheStop, ThatWereTakenAreSentWhenTheListenerAnswers) {
    constexpr int kCount = 2000;
    ManyIndications many("[Settings]\nTimeout = 120");  // Time enough under the sanitizers.
    std::atomic<bool> serverEnded = false;
    std::atomic<int> received = 0;
    std::jthread listening([&] {
        for (;;) {
            HttpConnection connection(many.listener().accept());
            if (serverEnded) return;
            connection.receive();
            connection.send("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
            ++received;
        }
    });

    EXPECT_EQ(many.announce(kCount), std::to_string(kCount));
    EXPECT_EQ(many.server().stop(), 0);
    serverEnded = true;
    const HttpConnection wakesTheListener(many.listener().number());
    listening.join();
    EXPECT_EQ(received, kCount);
    EXPECT_THAT(many.server().process().output(), Not(HasSubstr("had not left")));
}

TEST(IndicationsAtTheStop, BeyondTheTimeoutAreDroppedAndCounted) {
    constexpr int kCount = 50;
    ManyIndications many("[Settings]\nTimeout = 1");
    EXPECT_EQ(many.announce(kCount), std::to_string(kCount));
    EXPECT_EQ(many.server().stop(), 0);
    // The listener takes the first and never answers.
    EXPECT_THAT(many.server().process().output(),
                AllOf(HasSubstr("given up when sending ended"),
                      HasSubstr("dropped " + std::to_string(kCount - 1) + " that had not left")));
}

}  // namespace
}  // namespace kelvor::test
