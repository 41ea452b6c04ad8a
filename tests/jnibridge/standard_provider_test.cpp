// The provider written to CMPI alone, served by the bridge: the broker's memory, empty strings and
// names without keys.
#include "bridge_fixture.h"

namespace kelvor::test {
namespace {

// Loads the standard provider beside the probe that the base fixture sets up, and sends requests
// to it by its own handle.
class StandardProvider : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        standard_ = java(
            "load", {KELVOR_BINARY_DIR "/lib/providers/TestStandardProvider.so", "TestStandardProvider"});
    }

    std::string request(const char* operation, const std::string& object, const char* member = "") {
        // The member carries a property name or a method with its arguments: in "Echo Text=" Text
        // is an empty string, while in plain "Echo" it is missing and reads as null.
        return java("request", {standard_, operation, object, member, "Test_Link", "", "", ""});
    }

private:
    std::string standard_;
};

TEST_F(StandardProvider, KeepsEmptyStringsApartFromNulls) {
    EXPECT_EQ(request("doGetInstance", "ns:Test_Standard.Id=empty"),
              R"(ns:Test_Standard.Id="empty"{Id="empty",Text=""})");
    EXPECT_EQ(request("doGetInstance", "ns:Test_Standard.Id=null"),
              R"(ns:Test_Standard.Id="null"{Id="null",Text=null})");
    EXPECT_EQ(request("doInvokeMethod", "ns:Test_Standard.Id=words", "Echo Text="),
              R"(None="" {Seen="empty"})");
    EXPECT_EQ(request("doInvokeMethod", "ns:Test_Standard.Id=words", "Echo"), R"(None=null {Seen="null"})");
    // Stores an empty string, which the next request must read back as "" and not as null.
    EXPECT_EQ(request("doModifyInstance", "ns:Test_Standard.Id=words Text=", "Text"), "done");
    EXPECT_EQ(request("doGetInstance", "ns:Test_Standard.Id=words"),
              R"(ns:Test_Standard.Id="words"{Id="words",Text=""})");
}

TEST_F(StandardProvider, TakesAndFreesTheBrokersMemoryAndPassesNamesWithoutKeysOn) {
    // Measured before the churn, so the limit applies to growth alone. A hundred thousand rounds
    // make even a small leak per round exceed 6 MB.
    const double before = heapInUse();
    EXPECT_EQ(request("doInvokeMethod", "ns:Test_Standard.Id=words", "Churn Count=100000"), "None=100000 {}");
    EXPECT_LT(heapInUse() - before, 6e6);  // 100 MB if the blocks were kept
    EXPECT_EQ(request("doEnumInstanceNames", "ns:Test_Keyless"), "done closed[ns:Test_Keyless]");
    // The path in the answer has no keys and must pass as it is.
    EXPECT_EQ(request("doAssociatorNames", "ns:Test_Standard.Id=words"), "done closed[ns:Test_Standard]");
}

}  // namespace
}  // namespace kelvor::test
