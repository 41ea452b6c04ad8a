// The example, driven by an independent client.
#include <gmock/gmock.h>

#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so each gets its own server with the example
// loaded, and what one test deletes or changes is not seen by another.
class Wbemcli : public testing::Test {
protected:
    Wbemcli() { server_.loadExample(); }

    /// The words of the command, the object in root/example, and what follows it. Answers what was
    /// printed, after "FAILED" when the status was not 0.
    std::string run(std::vector<std::string> words, std::string_view object,
                    const char* values = nullptr) const {
        words.insert(words.begin(), "wbemcli");
        // The colon appears only with an object: run({"ecn"}, "") ends in /root/example, while
        // run({"gc"}, "Example_Fan") ends in /root/example:Example_Fan.
        words.push_back(xml::join("http://127.0.0.1:", std::to_string(server_.port()), "/root/example",
                                  object.empty() ? "" : ":", object));
        if (values) words.emplace_back(values);
        // The no_proxy setting keeps a proxy configured in the environment from taking the
        // requests meant for the local server.
        Process client(words, server_.folder().path(), [] { setenv("no_proxy", "*", 1); });
        const char* verdict = client.wait() == 0 ? "" : "FAILED";
        // Comparing the result with "" therefore checks two things at once: status 0 and nothing
        // printed.
        return verdict + client.output();
    }

    // Excluding "FAILED" makes the status part of the match, so expected text printed by a failing
    // command does not pass.
    static auto has(auto... texts) { return AllOf(Not(HasSubstr("FAILED")), HasSubstr(texts)...); }
    static auto failsWith(const char* code) { return AllOf(HasSubstr("FAILED"), HasSubstr(code)); }

    RunningServer server_;
};

TEST_F(Wbemcli, ReadsAndDeletesClasses) {
    EXPECT_THAT(run({"ecn"}, ""), has("Example_Device", "Example_Fan", "Example_Cools"));
    EXPECT_THAT(run({"ec"}, "Example_Device"), has("Example_Fan", "Speed"));
    EXPECT_THAT(run({"gc"}, "Example_Fan"), has("Name=", "Watts=", "Speed="));
    EXPECT_THAT(run({"gcd"}, "Example_Cools"), has("REFERENCECLASS=\"Example_Fan\""));
    // Refused because Example_Fan is a subclass, as the listing above shows. Example_Cools can be
    // deleted, and the read after it proves that it is gone.
    EXPECT_THAT(run({"dc"}, "Example_Device"), failsWith("CIM_ERR_CLASS_HAS_CHILDREN"));
    EXPECT_EQ(run({"dc"}, "Example_Cools"), "");
    EXPECT_THAT(run({"gc"}, "Example_Cools"), failsWith("CIM_ERR_NOT_FOUND"));
}

// The steps build on one another: the instance is created, refused as a duplicate, modified, read,
// enumerated and deleted. The key is not plain ASCII, so it must survive both in the object path
// and among the property values.
TEST_F(Wbemcli, CreatesModifiesEnumeratesAndDeletesAnInstance) {
    const std::string fan = "Example_Fan.Name=\"fän9\"";
    EXPECT_THAT(run({"ci"}, fan, "Name=\"fän9\",Model=\"Quiet\",Watts=3,Enabled=true,Speed=900"), has(fan));
    EXPECT_THAT(run({"ci"}, fan, "Name=\"fän9\""), failsWith("CIM_ERR_ALREADY_EXISTS"));
    EXPECT_EQ(run({"mi"}, fan, "Speed=950"), "");
    // Only Speed was sent with the change, so Model and Watts must keep the values from the
    // creation.
    EXPECT_THAT(run({"gi"}, fan), has("Model=\"Quiet\"", "Watts=3", "Speed=950"));
    // Enumerating the superclass also returns the fan, named by its own class; enumerating
    // Example_Fan further down must leave cpu0 out.
    EXPECT_THAT(run({"ein"}, "Example_Device"), has(fan, "Example_Device.Name=\"cpu0\""));
    EXPECT_THAT(run({"ei"}, "Example_Device"), has("Speed=950", "Model=\"Processor\""));
    EXPECT_THAT(run({"ei"}, "Example_Fan"), AllOf(has("Speed=950"), Not(HasSubstr("cpu0"))));
    EXPECT_EQ(run({"di"}, fan), "");
    EXPECT_THAT(run({"gi"}, fan), failsWith("CIM_ERR_NOT_FOUND"));
}

TEST_F(Wbemcli, ReachesPropertiesAndTheMethod) {
    const std::string cpu = "Example_Device.Name=\"cpu0\"";
    EXPECT_EQ(run({"sp"}, cpu, "Watts=65"), "");
    EXPECT_EQ(run({"gp"}, cpu, "Watts"), "65\n");
    // The 0 is the method's return value; the read that follows shows that the call took effect.
    EXPECT_THAT(run({"cm"}, cpu, "SetEnabled.Enabled=false"), has("SetEnabled: 0"));
    EXPECT_THAT(run({"gi"}, cpu), has("Enabled=false"));
}

TEST_F(Wbemcli, FollowsAssociations) {
    const std::string cpu = "Example_Device.Name=\"cpu0\"";
    const std::string fan = "Example_Fan.Name=\"fan1\"";
    EXPECT_THAT(run({"ain"}, cpu), has(fan, "fan0"));
    // -ar names the role that the starting object plays in the association. fan1 is the Fan end,
    // so its devices come back; asked for as Device it matches nothing, which is an empty success
    // and not an error.
    EXPECT_THAT(run({"ai", "-ac", "Example_Cools", "-ar", "Fan"}, fan),
                AllOf(has("Processor", "Accelerator"), Not(HasSubstr("disk0"))));
    EXPECT_EQ(run({"ain", "-ar", "Device"}, fan), "");
    // rin and ri return the associations themselves, so both ends show up in the text. gpu0 is
    // tied to fan1 but must not appear among the associations of cpu0.
    EXPECT_THAT(run({"rin"}, cpu), AllOf(has("Example_Cools.", "fan0", "fan1"), Not(HasSubstr("gpu0"))));
    EXPECT_THAT(run({"ri"}, fan), has("Example_Cools.", "cpu0", "gpu0"));
}

// Named by its class alone, as these commands name it, an instance is no one that the provider knows.
TEST_F(Wbemcli, FollowsAssociationsFromAClassAsFromAnInstanceWithoutKeys) {
    for (const char* command : {"ain", "rin", "ai", "ri"}) {
        EXPECT_EQ(run({command}, "Example_Fan"), "") << command;
    }
}

}  // namespace
}  // namespace kelvor::test
