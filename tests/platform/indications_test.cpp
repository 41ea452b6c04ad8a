// The indication library behind the operations table. tests/system follows an indication from a provider.
#include <gmock/gmock.h>

#include "cimapi.h"
#include "support/in_process/running_kelvor.h"
#include "support/server/http_connection.h"

namespace kelvor::test {
namespace {

TEST(IndicationLibrary, PostsToItsListenerUntilThatIsRemoved) {
    // Opened before the server starts, so that its port number can go into the settings.
    const ListeningPort listener;
    const std::string address = "127.0.0.1:" + std::to_string(listener.number());
    const RunningKelvor server(
        {.settings = "[Indications]\nLibrary = OZMindications\nListener = " + address});
    // A null className builds an instance without a class, which tells the two states apart: with
    // a listener its encoding fails, without one the delivery succeeds.
    const auto deliver = [&](const char* className) {
        return server
            ->ozm_DeliverIndication(newString("root"), newInstance(className ? newString(className) : nullptr,
                                                                   newString("root"), nullptr))
            ->code;
    };
    const auto remove = [&](const std::string& name) {
        return server->ozm_RemoveIndicationListener(newString(name))->code;
    };

    EXPECT_EQ(remove("127.0.0.1:1"), CIM_ERR_NOT_FOUND);
    EXPECT_EQ(deliver(nullptr), CIM_ERR_FAILED) << "one without a class cannot be encoded";
    EXPECT_EQ(deliver("Test_Event"), CIM_ERR_SUCCESS);
    // The connection is accepted only after deliver has returned, on the same thread. A delivery
    // that waited for the listener's answer would therefore hold up the very code that has to give
    // it.
    EXPECT_THAT(HttpConnection(listener.accept()).receive().body, testing::HasSubstr("Test_Event"));

    EXPECT_EQ(remove(address), CIM_ERR_SUCCESS);
    EXPECT_EQ(remove(address), CIM_ERR_NOT_FOUND);
    EXPECT_EQ(deliver(nullptr), CIM_ERR_SUCCESS) << "without a listener nothing is even encoded";
}

}  // namespace
}  // namespace kelvor::test
