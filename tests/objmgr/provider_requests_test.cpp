// The requests that go to providers: which are asked, what they see, and what becomes of their answers.

#include <thread>

#include "platform/commonkit.h"
#include "schema_fixture.h"
#include "support/forced_collections.h"
#include "support/model/typed_texts.h"

namespace kelvor::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// What the providers were asked on this thread.
thread_local Names asked;

/// Runs as each provider's work, and gives its answer.
std::function<ReturnCode*(std::string_view className)> work = [](std::string_view) { return success(); };

std::string describe(const auto& argument) {
    return textOf(argument);
}

std::string describe(CIMObjectPath* path) {
    return textOf(path->className) + (path->host ? "@" + textOf(path->host) : "");
}

ReturnCode* note(CIMObjectPath* path, const auto&... arguments) {
    asked.push_back((describe(path) + ... + (" " + describe(arguments))));
    return work(shown(path->className));
}

/// Answers one path or instance, named after the class.
template <typename T>
ReturnCode* answer(ReturnCode* result, const CIMObjectPath* path, CIMList** list) {
    EXPECT_EQ(*list, nullptr);
    if (!succeeded(result)) return result;
    if constexpr (std::is_same_v<T, CIMInstance>) {
        *list = listOf({instanceOf(shown(path->className).c_str())});
    } else {
        *list = listOf({instancePath(shown(path->className).c_str())});
    }
    return result;
}

void scriptProviders() {
    CMPIProviderIF& provider = RunningKelvor::scripted();
    provider.createInstance = [](auto, auto path, auto, auto created) {
        *created = instancePath("Created");
        return note(path);
    };
    provider.deleteInstance = [](auto, auto path) { return note(path); };
    provider.getInstance = [](auto, auto path, int localOnly, int qualifiers, int origin, auto names, auto,
                              auto found) {
        *found = instanceOf("Top", {declared("Id", {}, textValue("1"))});
        return note(path, localOnly, qualifiers, origin, names);
    };
    provider.invokeMethod = [](auto, auto path, auto name, auto in, auto, auto returned) {
        *returned = textValue("done");
        return note(path, name, in);
    };
    provider.enumerateInstanceNames = [](auto, auto path, auto, auto list) {
        return answer<CIMObjectPath>(note(path), path, list);
    };
    provider.enumerateInstances = [](auto, auto path, int localOnly, int deep, int qualifiers, int origin,
                                     auto names, auto, auto list) {
        return answer<CIMInstance>(note(path, localOnly, deep, qualifiers, origin, names), path, list);
    };
    provider.execQuery = [](auto, auto path, auto, auto language, auto, auto list) {
        return answer<CIMInstance>(note(path, language), path, list);
    };
    provider.associators = [](auto, auto path, auto via, auto result, auto role, auto resultRole,
                              int qualifiers, int origin, auto names, auto list) {
        return answer<CIMInstance>(note(via, path, result, role, resultRole, qualifiers, origin, names), via,
                                   list);
    };
    provider.associatorNames = [](auto, auto path, auto via, auto result, auto role, auto resultRole,
                                  auto list) {
        return answer<CIMObjectPath>(note(via, path, result, role, resultRole), via, list);
    };
    provider.references = [](auto, auto path, auto via, auto role, int qualifiers, int origin, auto names,
                             auto list) {
        return answer<CIMInstance>(note(via, path, role, qualifiers, origin, names), via, list);
    };
    provider.referenceNames = [](auto, auto path, auto via, auto role, auto list) {
        return answer<CIMObjectPath>(note(via, path, role), via, list);
    };
}

CIMClass* servedBy(const char* provider, const char* name, const char* superclass = nullptr,
                   Some<CIMProperty> properties = {}) {
    return classOf(name, superclass, {qualifier("Provider", textValue(provider))}, properties);
}

CIMObjectPath* at(const char* host, CIMObjectPath* path) {
    setObjectPathHost(path, string(host));
    return path;
}

CIMList* only(const char* name) {
    return listOf({string(name)});
}

/// The message log is on, so that every line of it is formatted under the sanitizers.
class ProviderRequests : public testing::Test {
protected:
    ProviderRequests() {
        scriptProviders();
        server.createAll({
            servedBy("ScriptedInstances", "Top", nullptr, {declared("Id", {flag("Key", true)})}),
            servedBy("ScriptedMethods", "Middle", "Top"),
            classOf("Unserved", "Top"),
            servedBy("ScriptedInstances", "Leaf", "Middle"),
            servedBy("ScriptedAssociations", "Peer", nullptr, {reference("A", "Top"), reference("B", "Top")}),
            classOf("Quiet", nullptr, {}, {reference("A", "Top"), reference("B", "Leaf")}),
        });
    }

    static Names takeAsked() { return std::exchange(asked, {}); }

    ReturnCode* query(const char* statement, CIMList** found) const {
        return server->ozm_ExecQuery(at("h", classPath(nullptr)), string(statement), string("WQL"), found);
    }

    SchemaServer server{{.settings = "[Debug]\nLevel = 2"}};
};

TEST_F(ProviderRequests, OneObjectGoesToTheProviderOfItsKindWithAHost) {
    CIMInstance* found = nullptr;
    CIMObjectPath* created = nullptr;
    CIMValue* returned = nullptr;
    EXPECT_OK(server->ozm_GetInstance(at("h", instancePath("Top")), 1, 1, 1, only("Id"), &found));
    EXPECT_OK(server->ozm_CreateInstance(at("h", classPath("Leaf")), instanceOf("Leaf"), &created));
    EXPECT_OK(server->ozm_InvokeMethod(at("h", classPath("Middle")), string("Run"), listOf({declared("In")}),
                                       nullptr, &returned));
    EXPECT_OK(server->ozm_DeleteInstance(instancePath("Top")));
    EXPECT_THAT(takeAsked(), ElementsAre("Top@h 0 0 0 [Id]", "Leaf@h", "Middle@h Run [In=STRING null]",
                                         "Top@" + std::string(get_system_ip())));
    EXPECT_TRUE(found && created && returned);

    // A class without a provider of the kind, and what is not there at all. "" where a provider serves.
    const struct {
        const char* nameSpace;
        const char* name;
        std::string refusal;
        std::string ofMethod;
    } unserved[] = {
        {kNamespace, "Middle", "7 Unable to get Instance provider", ""},
        {kNamespace, "Unserved", "7 Unable to get Instance provider", "7 Unable to get Method provider"},
        {kNamespace, "Absent", "5 There is no class 'Absent'", "6 There is no class 'Absent'"},
        {"root/absent", "Top", "3 There is no namespace 'root/absent'",
         "3 There is no namespace 'root/absent'"},
    };
    for (const auto& [nameSpace, name, refusal, ofMethod] : unserved) {
        SCOPED_TRACE(std::string(nameSpace) + ":" + name);
        const auto one = [&] { return path(nullptr, nameSpace, name, listOf({key("Id", textValue("1"))})); };
        CIMValue* value = nullptr;
        EXPECT_EQ(outcome(server->ozm_GetInstance(one(), 0, 0, 0, nullptr, &found)), refusal);
        EXPECT_EQ(
            outcome(server->ozm_CreateInstance(path(nullptr, nameSpace, name), instanceOf(name), &created)),
            refusal);
        EXPECT_EQ(outcome(server->ozm_SetInstance(one(), instanceOf(name), 0, nullptr)), refusal);
        EXPECT_EQ(outcome(server->ozm_DeleteInstance(one())), refusal);
        EXPECT_EQ(outcome(server->ozm_GetProperty(one(), string("Id"), &value)), refusal);
        EXPECT_EQ(outcome(server->ozm_SetProperty(one(), string("Id"), textValue("2"))), refusal);
        if (!ofMethod.empty()) {
            EXPECT_EQ(outcome(server->ozm_InvokeMethod(path(nullptr, nameSpace, name), string("Run"), nullptr,
                                                       nullptr, &returned)),
                      ofMethod);
        }
    }
    EXPECT_EQ(outcome(server->ozm_InvokeMethod(classPath("Top"), string("Run"), nullptr, nullptr, &returned)),
              "7 Unable to get Method provider");
    EXPECT_THAT(takeAsked(), IsEmpty());
}

TEST_F(ProviderRequests, AProviderIsOnlyAPlainNameInTheProvidersFolder) {
    for (const char* name : {"../providers/ScriptedInstances", "./ScriptedInstances", "kelvor", "libm"}) {
        server.createAll({servedBy(name, "Bad")});
        EXPECT_EQ(outcome(server->ozm_DeleteInstance(instancePath("Bad"))),
                  "7 Unable to get Instance provider");
        EXPECT_THAT(messageLog(), HasSubstr("Provider '" + std::string(name) + "' is not a library in"));
        ASSERT_OK(server->ozm_DeleteClass(classPath("Bad")));
    }
    server.createAll({servedBy("ScriptedInstances", "Bad")});
    EXPECT_OK(server->ozm_DeleteInstance(instancePath("Bad")));
}

TEST_F(ProviderRequests, ModifyInstanceFiltersACopy) {
    RunningKelvor::scripted().setInstance = [](auto, auto, CIMInstance* instance, int, auto) {
        for (const CIMProperty* seen : elements<CIMProperty>(instance->properties)) {
            asked.push_back(describe(seen->name) + (seen->value->isNull ? " null" : " set") +
                            (getLength(seen->qualifiers) ? " qualified" : ""));
        }
        return success();
    };
    CIMValue* emptyArray = newCIMValue(arrayOf(kTypeString), newCIMValueList());
    CIMInstance* instance = instanceOf(
        "Top", {declared("Id", {flag("Key", true)}), declared("Tags", {flag("Any", true)}, emptyArray)});

    EXPECT_OK(server->ozm_SetInstance(instancePath("Top"), instance, 0, only("tags")));
    EXPECT_THAT(takeAsked(), ElementsAre("Tags set"));
    EXPECT_OK(server->ozm_SetInstance(instancePath("Top"), instance, 1, nullptr));
    EXPECT_THAT(takeAsked(), ElementsAre("Id null qualified", "Tags set qualified"));

    EXPECT_OK(server->ozm_SetProperty(instancePath("Top"), string("Id"), textValue("2")));
    EXPECT_OK(server->ozm_SetProperty(instancePath("Top"), string("Id"), nullptr));
    EXPECT_THAT(takeAsked(), ElementsAre("Id set", "Id null"));
}

TEST_F(ProviderRequests, GetPropertyReadsFromTheProvidersInstance) {
    CIMValue* value = nullptr;
    EXPECT_EQ(outcome(server->ozm_GetProperty(instancePath("Top"), string("Other"), &value)),
              "12 Property Other does not exist in class Top");
    ASSERT_OK(server->ozm_GetProperty(instancePath("Top"), string("ID"), &value));
    EXPECT_EQ(shown(value->data.string), "1");

    RunningKelvor::scripted().getInstance = [](auto, auto, int, int, int, auto, auto, auto) {
        return success();
    };
    EXPECT_EQ(server->ozm_GetProperty(instancePath("Top"), string("Id"), &value)->code, CIM_ERR_NOT_FOUND);
}

TEST_F(ProviderRequests, EnumerationsAndQueriesAskTheClassAndThenItsSubclasses) {
    CIMList* found = nullptr;
    ASSERT_OK(server->ozm_EnumInstances(at("h", classPath("Top")), 1, 0, 1, 1, only("Id"), &found));
    EXPECT_THAT(takeAsked(), ElementsAre("Top@h 1 0 0 1 [Id]", "Leaf@h 1 0 0 1 [Id]"));
    EXPECT_THAT(namesOf<CIMInstance>(found), ElementsAre("Top", "Leaf"));
    EXPECT_THAT(messageLog(), HasSubstr("No instance provider for class: Middle"));
    EXPECT_THAT(messageLog(), HasSubstr("Response to EnumerateInstances Top request [0] CIM_ERR_SUCCESS"));

    ASSERT_OK(query("SELECT * FROM Top", &found));
    EXPECT_THAT(takeAsked(), ElementsAre("Top@h WQL", "Leaf@h WQL"));
    EXPECT_THAT(namesOf<CIMInstance>(found), ElementsAre("Top", "Leaf"));
    EXPECT_THAT(messageLog(), HasSubstr(R"(Provider \\root/test\Middle not an instance provider)"));

    ASSERT_OK(server->ozm_EnumInstanceNames(classPath("Middle"), &found));
    EXPECT_THAT(namesOf<CIMObjectPath>(found), ElementsAre("Leaf"));
    RunningKelvor::scripted().enumerateInstanceNames = [](auto, auto, auto, auto) { return success(); };
    ASSERT_OK(server->ozm_EnumInstanceNames(classPath("Top"), &found));
    EXPECT_THAT(namesOf<CIMObjectPath>(found), IsEmpty());
}

TEST_F(ProviderRequests, AFailureEndsTheRequestAndHandsOutNothing) {
    work = [](std::string_view name) { return name == "Top" ? success() : failure(7, u"no"); };
    CIMList* found = nullptr;
    CIMInstance* instance = nullptr;
    EXPECT_EQ(outcome(server->ozm_GetInstance(instancePath("Leaf"), 0, 0, 0, nullptr, &instance)), "7 no");
    EXPECT_EQ(outcome(server->ozm_EnumInstanceNames(classPath("Top"), &found)), "7 no");
    EXPECT_EQ(outcome(server->ozm_ReferenceNames(instancePath("Top"), nullptr, nullptr, &found)), "7 no");
    EXPECT_EQ(outcome(query("SELECT * FROM Top", &found)), "7 no");

    EXPECT_EQ(outcome(server->ozm_EnumInstanceNames(classPath("Absent"), &found)),
              "5 There is no class 'Absent'");
    EXPECT_EQ(query("SELECT FROM", &found)->code, CIM_ERR_INVALID_QUERY);
    EXPECT_EQ(outcome(query("SELECT * FROM Top, Peer", &found)),
              "7 Queries which target more than one FROM class not supported");
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(instance, nullptr);

    server.stop();
    EXPECT_THAT(messageLog(), testing::Not(HasSubstr("not formally released")));
}

TEST_F(ProviderRequests, ANameWithoutKeysFailsTheRequestAndIsLogged) {
    CMPIProviderIF& provider = RunningKelvor::scripted();
    provider.createInstance = [](auto, auto, auto, CIMObjectPath** created) {
        *created = classPath("Leaf");
        return success();
    };
    const auto keyless = [](auto, auto, auto... rest) {
        CIMList** list = std::get<sizeof...(rest) - 1>(std::tuple(rest...));
        *list = listOf({instancePath("Top"), classPath("Top")});
        return success();
    };
    provider.enumerateInstanceNames = keyless;
    provider.associatorNames = keyless;
    provider.referenceNames = keyless;

    CIMList* found = nullptr;
    CIMObjectPath* created = nullptr;
    const std::string byInstances = "1 Provider 'ScriptedInstances' answered an instance name without keys";
    const std::string byAssociations =
        "1 Provider 'ScriptedAssociations' answered an instance name without keys";
    EXPECT_EQ(outcome(server->ozm_EnumInstanceNames(classPath("Top"), &found)),
              byInstances + " for class 'Top'");
    EXPECT_EQ(outcome(server->ozm_CreateInstance(classPath("Leaf"), instanceOf("Leaf"), &created)),
              byInstances + " for class 'Leaf'");
    EXPECT_EQ(
        outcome(server->ozm_AssociatorNames(instancePath("Top"), nullptr, nullptr, nullptr, nullptr, &found)),
        byAssociations + " for class 'Peer'");
    EXPECT_EQ(outcome(server->ozm_ReferenceNames(instancePath("Top"), nullptr, nullptr, &found)),
              byAssociations + " for class 'Peer'");
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(created, nullptr);
    EXPECT_THAT(messageLog(), HasSubstr(byAssociations.substr(2) + " for class 'Peer'"));
}

TEST_F(ProviderRequests, AShutdownEndsAWalkBetweenTwoClasses) {
    work = [&](std::string_view) {
        server.stop();
        return success();
    };
    CIMList* found = nullptr;
    EXPECT_EQ(outcome(query("SELECT * FROM Top", &found)), "1 Halting query - KELVOR shutting down");
    EXPECT_THAT(takeAsked(), ElementsAre("Top@h WQL"));
}

TEST_F(ProviderRequests, EachAssociationClassOfAnInstanceIsAskedOnce) {
    CIMObjectPath* path = at("h", instancePath("Leaf"));
    CIMList* found = nullptr;
    ASSERT_OK(server->ozm_Associators(path, string(""), string("Top"), string(""), string("B"), 1, 1,
                                      only("Id"), &found));
    EXPECT_THAT(namesOf<CIMInstance>(found), ElementsAre("Peer"));
    ASSERT_OK(server->ozm_AssociatorNames(path, string("Peer"), nullptr, string("A"), nullptr, &found));
    EXPECT_THAT(namesOf<CIMObjectPath>(found), ElementsAre("Peer"));
    ASSERT_OK(server->ozm_References(path, nullptr, string("B"), 1, 1, nullptr, &found));
    EXPECT_THAT(namesOf<CIMInstance>(found), ElementsAre("Peer"));
    ASSERT_OK(server->ozm_ReferenceNames(path, nullptr, nullptr, &found));
    EXPECT_THAT(namesOf<CIMObjectPath>(found), ElementsAre("Peer"));
    EXPECT_THAT(takeAsked(), ElementsAre("Peer Leaf@h Top  B 0 0 [Id]", "Peer Leaf@h - A -",
                                         "Peer Leaf@h B 0 1 -", "Peer Leaf@h -"));

    ASSERT_OK(server->ozm_ReferenceNames(path, string("Quiet"), nullptr, &found));
    EXPECT_THAT(namesOf<CIMObjectPath>(found), IsEmpty());
    server.createAll(
        {servedBy("ScriptedInstances", "Wrong", nullptr, {reference("A", "Leaf"), reference("B", "Top")})});
    EXPECT_EQ(outcome(server->ozm_AssociatorNames(path, nullptr, nullptr, nullptr, nullptr, &found)),
              "7 Unable to get Association provider for class 'Wrong'");
}

TEST_F(ProviderRequests, ManyThreadsAreServedAtOnceAndProvidersMayCallBack) {
    cimSetErrorLevel(kLogOff);
    work = [&](std::string_view name) {
        // Another thread, which would wait for ever if the repository were still locked.
        if (name == "Peer")
            std::jthread([&] { EXPECT_OK(server->ozm_DeleteInstance(instancePath("Top"))); }).join();
        return success();
    };
    const auto client = [&](int index) {
        const std::string ownClass = "Own" + std::to_string(index);
        for (int round = 0; round < 25; ++round) {
            CIMList* found = nullptr;
            ASSERT_OK(server.create(servedBy("ScriptedInstances", ownClass.c_str(), "Unserved")));
            ASSERT_OK(server->ozm_EnumInstances(classPath("Top"), 0, 1, 0, 0, nullptr, &found));
            ASSERT_THAT(namesOf<CIMInstance>(found), testing::IsSupersetOf(Names{"Top", "Leaf", ownClass}));
            ASSERT_OK(server->ozm_DeleteClass(classPath(ownClass.c_str())));
            ASSERT_OK(
                server->ozm_AssociatorNames(instancePath("Top"), nullptr, nullptr, nullptr, nullptr, &found));
            ASSERT_THAT(namesOf<CIMObjectPath>(found), ElementsAre("Peer"));
            ASSERT_OK(query("SELECT Id FROM Middle", &found));
            ASSERT_THAT(namesOf<CIMInstance>(found), ElementsAre("Leaf"));
        }
    };
    alarm(120);
    const ForcedCollections collections;
    std::vector<std::jthread> clients;
    for (int index = 0; index < 8; ++index) clients.emplace_back(client, index);
}

}  // namespace
}  // namespace kelvor::test
