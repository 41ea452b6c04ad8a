// From the example's SetEnabled to a listener.
#include <gmock/gmock.h>

#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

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
    RunningServer server_{"[Indications]\nListener = " + address_};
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

TEST_F(Indications, ASilentListenerTimesOutAndDoesNotHoldUpTheShutdown) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(setEnabled(i % 2 ? "true" : "false"), 0);
    EXPECT_TRUE(reports("not delivered: no answer in time"));
    EXPECT_EQ(server_.stop(), 0);
    EXPECT_THAT(server_.process().output(), HasSubstr("that had not left"));
}

}  // namespace
}  // namespace kelvor::test
