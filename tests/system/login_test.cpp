#include <crypt.h>
#include <gmock/gmock.h>

#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

std::string account(const char* name, const char* password) {
    return xml::join(name, ":", crypt(password, "$6$salt$"), "\n");
}

TEST(Login, OnlyTheRightPasswordReachesAnOperation) {
    RunningServer server;
    server.loadExample();
    server.stop();
    writeFile(server.folder() / "passwords",
              "# users\n" + account("alice", "se:cret") + account("empty", "") + "locked:!\nblank:\n");
    server.start("[Security]\nEnabled = true\n[Debug]\nLevel = 4");

    const std::string alice = "Authorization: Basic YWxpY2U6c2U6Y3JldA==\r\n";
    const std::string deleteClass = xml::intrinsicCall("DeleteClass", kExampleNamespace,
                                                       {{"ClassName", xml::className("Example_Cools")}});
    const auto send = [&](const std::string& headerLines) {
        return CimAnswer{HttpConnection(server.port())
                             .exchange(httpPost(deleteClass, xml::join(kOperationHeader, headerLines)))};
    };

    const std::string refused[] = {
        "",
        "Authorization: Basic\r\n",
        "Authorization: Basic Og==\r\n",                  // :
        "Authorization: Basic YWxpY2U6d3Jvbmc=\r\n",      // alice:wrong
        "Authorization: Basic YWxpY2U6c2U6Y3JldAB4\r\n",  // alice:se:cret, NUL, x
        "Authorization: Basic Ym9iOnNlOmNyZXQ=\r\n",      // bob:se:cret
        "Authorization: Basic ZW1wdHk6\r\n",              // empty:
        "Authorization: Basic bG9ja2VkOiE=\r\n",          // locked:!
        "Authorization: Basic Ymxhbms6eA==\r\n",          // blank:x
        "Authorization: Digest YWxpY2U6c2U6Y3JldA==\r\n",
        alice + "CIMRoleAuthorization: Basic YWRtaW46eA==\r\n",  // admin:x
    };
    for (const std::string& headerLines : refused) {
        const CimAnswer answer = send(headerLines);
        EXPECT_EQ(answer.status(), 401) << headerLines;
        EXPECT_THAT(answer.head, HasSubstr("WWW-Authenticate: Basic realm="));
    }
    EXPECT_EQ(send(alice).code(), 0) << "no refused request has deleted the class";

    EXPECT_EQ(server.stop(), 0);
    const std::string logged = messageLog(server.folder().path()) + server.process().output();
    EXPECT_THAT(logged,
                AllOf(HasSubstr("Example_Cools"), Not(HasSubstr("se:cret")), Not(HasSubstr("YWxpY2U6"))));
}

}  // namespace
}  // namespace kelvor::test
