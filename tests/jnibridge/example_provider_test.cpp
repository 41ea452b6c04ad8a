// The very binary that cmpihost loads, served by the bridge.
#include "bridge_fixture.h"

namespace kelvor::test {
namespace {

class ExampleProvider : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        example_ = java("load", {KELVOR_BINARY_DIR "/lib/providers/ExampleProvider.so", "ExampleProvider"});
        ASSERT_EQ(java("capabilities", {example_}), "11");
    }

    std::string request(const char* operation, const std::string& object, const char* member = "",
                        const char* via = "Example_Cools", const char* far = "") {
        return java("request", {example_, operation, object, member, via, far, "", ""});
    }

private:
    std::string example_;
};

TEST_F(ExampleProvider, ServesTheLifeOfAnInstance) {
    const std::string fan = "ns:Example_Fan.Name=new";
    EXPECT_EQ(request("doCreateInstance", fan + " Name=new Model=Quiet Speed=900"),
              R"(ns:Example_Fan.Name="new")");
    EXPECT_EQ(request("doCreateInstance", fan + " Name=new"), "WBEMException 11: null");
    EXPECT_EQ(request("doModifyInstance", fan + " Watts=3 Speed=1", "Watts"), "done");
    EXPECT_EQ(request("doInvokeMethod", fan, "SetEnabled Enabled=true"), "None=0 {}");
    EXPECT_EQ(java("takeCalls"), R"(DeliverEvent ns:Example_DeviceChanged{Name="new",Enabled=true})");
    EXPECT_EQ(request("doInvokeMethod", fan, "SetEnabled"), "WBEMException 4: Enabled must be TRUE or FALSE");
    EXPECT_EQ(request("doGetInstance", fan),
              R"(ns:Example_Fan.Name="new"{Name="new",Model="Quiet",Watts=3,Enabled=true,Speed=900})");
    EXPECT_EQ(request("doDeleteInstance", fan), "done");
    EXPECT_EQ(request("doGetInstance", fan), "WBEMException 6: null");
}

TEST_F(ExampleProvider, ServesEnumerationsAndAssociations) {
    const std::string fans = R"(done closed[ns:Example_Fan.Name="fan0" ns:Example_Fan.Name="fan1"])";
    EXPECT_EQ(request("doEnumInstanceNames", "ns:Example_Fan"), fans);
    EXPECT_EQ(request("doAssociatorNames", "ns:Example_Device.Name=cpu0"), fans);
    EXPECT_EQ(
        request("doEnumInstances", "ns:Example_Fan", "Speed"),
        R"(done closed[ns:Example_Fan.Name="fan0"{Speed=1200} ns:Example_Fan.Name="fan1"{Speed=4800}])");
    EXPECT_EQ(request("doRefNames", "ns:Example_Device.Name=gpu0"),
              R"(done closed[ns:Example_Cools.Fan="ns:Example_Fan.Name=\"fan1\"",)"
              R"(Device="ns:Example_Device.Name=\"gpu0\""])");
    EXPECT_THAT(request("doExecQuery", "ns:Example_Fan", "", "SELECT * FROM Example_Fan", "DMTF:CQL"),
                HasSubstr("Rack blower"));
}

}  // namespace
}  // namespace kelvor::test
