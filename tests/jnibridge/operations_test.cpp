/*
 * Sends Java requests through the native provider methods and checks both ends: what the probe
 * provider receives and what Java gets back. Most tests walk the kOperations table, install a
 * script with setProbeScript that plays the provider, and then call java("request", ...), which
 * runs the script before it returns. Answers come back as text: "done", a value, or
 * "WBEMException" with code and message. Operations that answer with objects add "closed[...]",
 * the objects delivered before the iterator was closed.
 */
#include <stdexcept>
#include <thread>

#include "bridge_fixture.h"

namespace kelvor::test {
namespace {

using Operations = BridgeTest;

// The instance Java passes to operations that take one, as the script should see it.
constexpr const char* kInstance = R"(ns:Disk.Id="a"{Size=8})";

// Decides how give fills the result and whether the text from Java ends in a closed iterator.
enum class Answer { Nothing, Objects, Path, Instance, Value };

// One row for each native method. The tests also read seen as a key: "Role" in it marks the
// association calls, and its first word tells which calls take an instance. Renaming an entry
// therefore changes what other tests expect.
const struct Operation {
    const char* native;
    const char* seen;  ///< The entry and its plain arguments.
    CMPIFlags flags;
    Answer answer;
    // Text put before "Invalid provider handle!". Related operations share one, so doReferences
    // reports "doRefNames: ".
    const char* badHandlePrefix;
} kOperations[] = {
    {"doCreateInstance", "createInstance", 0, Answer::Path, ""},
    {"doDeleteInstance", "deleteInstance", 0, Answer::Nothing, ""},
    {"doEnumInstanceNames", "enumInstanceNames", 0, Answer::Objects, "doEnumInstanceNames: "},
    {"doEnumInstances", "enumInstances Size", 0, Answer::Objects, "doEnumInstances: "},
    {"doGetInstance", "getInstance Size", 9, Answer::Instance, "doGetInstance: "},
    {"doExecQuery", "execQuery Via Far", 0, Answer::Objects, ""},
    {"doModifyInstance", "modifyInstance Size", 0, Answer::Nothing, ""},
    {"doInvokeMethod", "invokeMethod Size", 0, Answer::Value, ""},
    {"doAssociatorNames", "associatorNames Via Far Role FarRole", 0, Answer::Objects, "doAssociatorCall: "},
    {"doAssociators", "associators Via Far Role FarRole Size", 8, Answer::Objects, "doAssociatorCall: "},
    {"doRefNames", "referenceNames Via Role", 0, Answer::Objects, "doRefNames: "},
    {"doReferences", "references Via Role Size", 8, Answer::Objects, "doRefNames: "},
    {"doActivateFilter", "activateFilter Via true", 0, Answer::Nothing, "doActivateFilter: "},
    {"doAuthorizeFilter", "authorizeFilter Via none", 0, Answer::Nothing, "doActivateFilter: "},
    {"doDeActivateFilter", "deActivateFilter Via false", 0, Answer::Nothing, "doActivateFilter: "},
};

// After a failure the iterator must still be closed, with nothing in it.
std::string closedIfIterator(const Operation& operation) {
    return operation.answer == Answer::Objects ? " closed[]" : "";
}

/// Gives the answer and tells how Java must show it.
std::string give(Answer answer, const ProbeCall& call) {
    switch (answer) {
        case Answer::Nothing: return "done";
        case Answer::Path: CMReturnObjectPath(call.result, call.path); return R"(ns:Disk.Id="a")";
        case Answer::Instance:
            CMReturnInstance(call.result, CMNewInstance(call.broker, call.path, nullptr));
            return R"(ns:Disk.Id="a"{})";
        case Answer::Value:
            // Sets an output argument beside the return value, so that the text from Java proves
            // both arrived. "None" stands where a name would be.
            CMAddArg(call.out, "Out", "o", CMPI_chars);
            CMReturnData(call.result, "r", CMPI_chars);
            return R"(None="r" {Out="o"})";
        case Answer::Objects: break;
    }
    CMReturnObjectPath(call.result, call.path);
    // Changes the path already returned once. Java must still show "a" first, so the result has to
    // take the path as it was at that moment. The key "ID" replaces "Id", since names ignore case,
    // and brings its own spelling.
    CMAddKey(call.path, "ID", "b", CMPI_chars);
    CMReturnObjectPath(call.result, call.path);
    return R"(done closed[ns:Disk.Id="a" ns:Disk.ID="b"])";
}

TEST_F(Operations, CarryTheirArgumentsAndAnswers) {
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.native);
        std::string expected;
        setProbeScript([&](const ProbeCall& call) {
            // Activating a filter brings this extra call with it. It would fail the comparison
            // with seen and overwrite expected.
            if (call.entry == "enableIndications") return CMPIStatus{};
            EXPECT_EQ(call.entry + call.arguments, operation.seen);
            EXPECT_EQ(shown(call.path), R"(ns:Disk.Id="a")");
            EXPECT_EQ(CMGetContextEntry(call.context, CMPIInvocationFlags, nullptr).value.uint32,
                      operation.flags);
            // The instance and the filter are null for operations that have none, so they are
            // checked just where present.
            EXPECT_TRUE(!call.instance || shown(call.instance) == kInstance);
            EXPECT_TRUE(!call.filter ||
                        text(CMGetSelExpString(call.filter, nullptr)) == "SELECT * FROM Disk");
            // Must come after the checks above, because give changes the path's key.
            expected = give(operation.answer, call);
            // Some calls carry no result, and CMReturnDone would dereference it.
            return call.result ? CMReturnDone(call.result) : CMPIStatus{};
        });
        // The request has to run before the comparison, since the script fills expected on the
        // way.
        const std::string answered = java("request", {probe, operation.native});
        EXPECT_EQ(answered, expected);
    }
}

TEST_F(Operations, ThrowTheProvidersStatusAndCloseTheIterator) {
    // CMReturnWithChars contains the return statement. The emoji lies outside Unicode's basic
    // plane, so the message survives only if the conversion to a Java string handles four-byte
    // UTF-8.
    setProbeScript(
        [](const ProbeCall& call) { CMReturnWithChars(call.broker, CMPI_RC_ERR_NOT_FOUND, "gone 🙁"); });
    for (const Operation& operation : kOperations) {
        EXPECT_EQ(java("request", {probe, operation.native}),
                  "WBEMException 6: gone 🙁" + closedIfIterator(operation));
    }
    // A C++ exception must not unwind into Java: it becomes code 1 without a message. The return
    // type is spelled out because a body that just throws would be deduced as void.
    setProbeScript([](const ProbeCall&) -> CMPIStatus { throw std::runtime_error("from a C++ provider"); });
    EXPECT_EQ(java("request", {probe, "doEnumInstances"}), "WBEMException 1: null closed[]");
}

TEST_F(Operations, RefuseABadHandleOnAFreshThread) {
    for (const Operation& operation : kOperations) {
        std::thread([&] {
            // Null, a negative number and a plausible address that was never handed out. All must
            // be refused without being dereferenced.
            for (const char* handle : {"0", "-8", "4096"}) {
                EXPECT_EQ(java("request", {handle, operation.native}),
                          std::string("WBEMException 1: ") + operation.badHandlePrefix +
                              "Invalid provider handle!" + closedIfIterator(operation));
            }
        }).join();
    }
}

TEST_F(Operations, SurviveNullArgumentsBesideTheirPath) {
    setProbeScript([&](const ProbeCall& call) {
        EXPECT_TRUE(call.entry == "enableIndications" || shown(call.path) == R"(ns:Disk.Id="a")")
            << call.entry;
        // Null argument lists reach the provider as empty ones, so it may add output arguments
        // without a check.
        EXPECT_TRUE(call.entry != "invokeMethod" || shown(call.in) + shown(call.out) == "{}{}");
        // A null filter expression still gives an object, but its text can't be read.
        EXPECT_TRUE(!call.filter || STATUS_OF(CMGetSelExpString, call.filter).starts_with("60 Can not get"));
        return CMPIStatus{};
    });
    for (const Operation& operation : kOperations) {
        const std::string outcome = java("requestWithNullArguments", {probe, operation.native});
        // The four association calls take class names as objects, and a null one ends them with an
        // exception. The others get through.
        if (std::string_view(operation.seen).find("Role") == std::string_view::npos) {
            EXPECT_THAT(outcome, Not(HasSubstr("Exception")));
        } else {
            EXPECT_THAT(outcome, testing::EndsWith("could not get object name closed[]"));
        }
    }
    // The script sets no return value, and Java then reads it as 0.
    EXPECT_EQ(java("requestWithNullArguments", {probe, "doInvokeMethod"}), "None=0");
}

// The provider would take an empty path for one, and find no text in its namespace.
TEST_F(Operations, RefuseANullPathOrInstanceWithoutCallingTheProvider) {
    setProbeScript([](const ProbeCall& call) {
        ADD_FAILURE() << call.entry << " was called";
        return CMPIStatus{};
    });
    for (const Operation& operation : kOperations) {
        const std::string_view entry = operation.seen;
        // These two take an instance in place of a path, so the message names that.
        const bool takesInstance = entry.starts_with("createInstance") || entry.starts_with("modifyInstance");
        EXPECT_EQ(java("requestWithNulls", {probe, operation.native}),
                  std::string("WBEMException 4: The ") + (takesInstance ? "instance" : "object path") +
                      " is null" + closedIfIterator(operation))
            << operation.native;
    }
}

TEST_F(Operations, AnEmptyPropertyListMeansAll) {
    // Sends the arguments seen back as the error text. One of the two spaces expected below
    // belongs to that text, which starts with a space.
    setProbeScript(
        [](const ProbeCall& call) { CMReturnWithChars(call.broker, CMPI_RC_ERROR, call.arguments.c_str()); });
    EXPECT_EQ(java("request", {probe, "doGetInstance", "ns:Disk", "", "", "", "", ""}),
              "WBEMException 200:  all");
}

TEST_F(Operations, EnableIndicationsUntilThatSucceedsAndNeverDisable) {
    std::string entries;
    setProbeScript([&](const ProbeCall& call) {
        entries += call.entry + ' ';
        // The text equals this just once, at the first enabling, so that attempt is denied and
        // later ones succeed.
        return CMPIStatus{entries == "activateFilter enableIndications " ? CMPI_RC_ERR_ACCESS_DENIED
                                                                         : CMPI_RC_OK};
    });
    EXPECT_EQ(java("request", {probe, "doActivateFilter"}), "WBEMException 2: null");
    // The first activation enables again because the denied attempt did not count. The
    // deactivation disables nothing, and the last activation finds indications already enabled.
    for (const char* native : {"doActivateFilter", "doDeActivateFilter", "doActivateFilter"})
        EXPECT_EQ(java("request", {probe, native}), "done");
    EXPECT_EQ(
        entries,
        "activateFilter enableIndications activateFilter enableIndications deActivateFilter activateFilter ");
}

TEST_F(Operations, AResultRefusesWhatItsHolderCannotTake) {
    setProbeScript([&](const ProbeCall& call) {
        // Return codes are collected as text and sent back in the status, as the holder differs
        // with the operation. An enumeration gives "1, 0": data refused, path taken. A method call
        // gives "0, 1", and a deletion has no holder at all.
        const std::string data = text(CMReturnData(call.result, "x", CMPI_chars));
        const std::string path = text(CMReturnObjectPath(call.result, call.path));
        EXPECT_EQ(text(CMReturnInstance(call.result, nullptr)), "1 Object is NULL.");
        EXPECT_EQ(STATUS_OF(CMClone, call.result), "7");
        CMReturnWithChars(broker, CMPI_RC_ERR_FAILED, (data + ", " + path).c_str());
    });
    EXPECT_THAT(java("request", {probe, "doEnumInstances"}), HasSubstr(": 1, 0 closed"));
    EXPECT_EQ(java("request", {probe, "doInvokeMethod"}), "WBEMException 1: 0, 1");
    EXPECT_EQ(java("request", {probe, "doDeleteInstance"}),
              "WBEMException 1: 60 Object handle is NULL., 60 Object handle is NULL.");
}

TEST_F(Operations, TheContextTellsWhatTheBrokerKnows) {
    asProvider([&](const ProbeCall& call) {
        EXPECT_EQ(
            shown(call.context),
            R"([CMPIInitNameSpace="ns", CMPIInvocationFlags=9, CMPIPrincipal="ann", CMPIRole="admin", CMPIAcceptLanguage="sv"])");
    });
    // Replaces the probe by a provider loaded under another name. For it the context lacks
    // principal and role, and the language falls back to a default.
    probe = java("load", {kProbeLibrary, "Stranger"});
    asProvider([&](const ProbeCall& call) {
        EXPECT_EQ(shown(call.context),
                  R"([CMPIInitNameSpace="ns", CMPIInvocationFlags=9, CMPIAcceptLanguage="Accept-Lang: *"])");
    });
}

}  // namespace
}  // namespace kelvor::test
