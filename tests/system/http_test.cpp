#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const std::string kListClasses = xml::intrinsicCall("EnumerateClassNames", kExampleNamespace, {});
const std::string kChunkedHead =
    xml::join("POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n", kOperationHeader, "\r\n");

std::string chunk(std::string_view bytes) {
    char size[20];
    std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
    return xml::join(size, bytes, "\r\n");
}

TEST(Http, AnswersEachKindOfRequestWithItsStatus) {
    const RunningServer server;
    server.loadExample();
    const struct {
        std::string request;
        int status;
        const char* headerLine;
    } cases[] = {
        {httpPost(kListClasses), 200, "Content-Type: application/xml; charset=\"utf-8\"\r\n"},
        {httpPost("<broken"), 200, "CIMOperation: MethodResponse\r\n"},
        {httpPost("", "CIMExport: MethodRequest\r\n"), 200, ""},
        {httpPost(kListClasses, "cimoperation:  methodcall \r\n"), 200, ""},
        {httpPost(kListClasses, ""), 400, ""},
        {httpPost(kListClasses, "CIMOperation: MethodResponse\r\n"), 400, ""},
        {httpPost(kListClasses + '\0'), 400, ""},
        {"M-" + httpPost(kListClasses), 501, ""},
        {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", 405, "Allow: POST\r\n"},
        {xml::join("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 33554433\r\n", kOperationHeader, "\r\n"),
         413, ""},
        {kChunkedHead + chunk(std::string((32 << 20) + 1, ' ')) + chunk(""), 413, ""},
    };
    for (const auto& [request, status, headerLine] : cases) {
        const HttpMessage answer = HttpConnection(server.port()).exchange(request);
        EXPECT_EQ(answer.status(), status) << request.substr(0, 200);
        EXPECT_THAT(answer.head, HasSubstr(headerLine));
    }
}

TEST(Http, ABodyThatTheBodyMemoryCanNeverHoldIsTooLargeAndOneThatFillsItIsTaken) {
    constexpr size_t kBodyMemory = size_t{1} << 20;
    const RunningServer server("[HTTP]\nBodyMemory = " + std::to_string(kBodyMemory));
    server.loadExample();
    // Blanks may follow the document.
    const auto padded = [](size_t size) {
        return kListClasses + std::string(size - kListClasses.size(), ' ');
    };
    const std::string head = xml::join("POST / HTTP/1.1\r\nHost: x\r\n", kOperationHeader);
    const std::pair<std::string, int> cases[] = {
        {httpPost(padded(kBodyMemory)), 200},
        {head + "Content-Length: " + std::to_string(kBodyMemory + 1) + "\r\n\r\n", 413},
        {kChunkedHead + chunk(padded(kBodyMemory)) + chunk(" ") + chunk(""), 413},
        {kChunkedHead + chunk(padded(kBodyMemory)) + chunk(""), 200},
    };
    for (const auto& [request, status] : cases) {
        // The body of the request before may still be held for a moment after its answer, and then takes
        // the room for a while.
        HttpMessage answer;
        eventually([&] {
            answer = HttpConnection(server.port()).exchange(request);
            return answer.status() != 503;
        });
        EXPECT_EQ(answer.status(), status) << request.substr(0, 200);
        EXPECT_THAT(answer.head, Not(HasSubstr("Retry-After"))) << request.substr(0, 200);
        EXPECT_EQ(answer.body.find("Example_Device") != std::string::npos, status == 200);
    }
}

TEST(Http, KeepsAConnectionOverPlainAndChunkedBodies) {
    const RunningServer server;
    server.loadExample();
    HttpConnection connection(server.port());
    const std::string plain = connection.exchange(httpPost(kListClasses)).body;
    EXPECT_THAT(plain, AllOf(StartsWith("<?xml"), HasSubstr("Example_Device")));
    EXPECT_EQ(connection
                  .exchange(kChunkedHead + chunk(kListClasses.substr(0, 99)) +
                            chunk(kListClasses.substr(99)) + chunk(""))
                  .body,
              plain);
}

TEST(Http, ClosesIdleAndHalfSentConnections) {
    const RunningServer server("[HTTP]\nTimeout = 1");
    HttpConnection idle(server.port());
    HttpConnection halfSent(server.port());
    const std::string request = httpPost(kListClasses);
    EXPECT_EQ(halfSent.exchange(request.substr(0, request.size() - 1)).status(), 0);
    EXPECT_EQ(idle.receive().status(), 0);
}

TEST(Http, ASlowProviderHoldsUpNobodyAndIsAnsweredThroughATimeoutAndAStop) {
    RunningServer server("[HTTP]\nTimeout = 1");
    server.loadExample();
    const std::string members =
        xml::qualifier("Provider", "string", "TestSlowProvider") + R"(<METHOD NAME="Wait" TYPE="uint32"/>)";
    server.client().define(xml::cimClass("Test_Slow", members)).orThrow();

    auto slow = std::async(std::launch::async,
                           [&] { return server.client().invoke("Wait", xml::className("Test_Slow")); });
    EXPECT_TRUE(eventually([&] { return exists(server.folder() / "entered"); }));
    EXPECT_EQ(
        server.client().call("EnumerateInstances", {{"ClassName", xml::className("Example_Device")}}).code(),
        0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    kill(server.process().id(), SIGTERM);
    EXPECT_TRUE(eventually([&] { return server.client().send(kListClasses).status() == 0; }));
    EXPECT_FALSE(server.process().hasEnded());
    writeFile(server.folder() / "released", "");
    EXPECT_EQ(slow.get().code(), 0);
    EXPECT_EQ(server.stop(), 0);
}

}  // namespace
}  // namespace kelvor::test
