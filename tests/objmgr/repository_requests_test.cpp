// The requests that the repository answers: what the handlers add to its bare codes and enumerators.

#include <future>

#include "ozmrepository.h"
#include "schema_fixture.h"
#include "support/file_faults.h"

namespace kelvor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Builds the least that a creation request needs: an instance with the one property Name. Tests
// pass it to CreateNamespace and, as a client would, to CreateInstance.
CIMInstance* namespaceNamed(const char* name) {
    return instanceOf("CIM_Namespace", {declared("Name", {}, textValue(name))});
}

TEST(RepositoryRequests, NamespacesAreCreatedListedAndDeleted) {
    const RunningKelvor server;
    CIMList* listed = nullptr;
    // Nothing has been created yet, so the namespace of the default path is itself missing, and
    // the listing answers with an error instead of an empty list.
    EXPECT_EQ(outcome(server->ozm_EnumNamespace(classPath(nullptr), 0, &listed)), "6 CIM_ERR_NOT_FOUND");

    CIMObjectPath* created = nullptr;
    // An empty Name and a missing Name are told apart: the first gives code 3, the second the code
    // for a missing property. Two slashes are a third case, since that name is not empty but its
    // parts are. The result pointer must still be null after the three refusals.
    EXPECT_EQ(outcome(server->ozm_CreateNamespace(namespaceNamed(""), &created)), "3 Namespace name is NULL");
    EXPECT_EQ(server->ozm_CreateNamespace(instanceOf("Nameless"), &created)->code, CIM_ERR_NO_SUCH_PROPERTY);
    EXPECT_EQ(outcome(server->ozm_CreateNamespace(namespaceNamed("//"), &created)),
              "4 '//' is no valid namespace name: one of its parts is empty");
    EXPECT_EQ(created, nullptr);

    // A client's only way, which needs neither the class nor the namespace of its path.
    ASSERT_OK(
        server->ozm_CreateInstance(classPath("cim_namespace", "absent"), namespaceNamed("a/b"), &created));
    // The answer is compared with a path built by hand: the new namespace itself with one key,
    // Name. The namespace 'absent' of the request must not come back in it.
    CIMObjectPath* named = classPath("CIM_Namespace", "a/b");
    objectPathAddKey(named, newPropertyKey(string("Name"), nullptr, textValue("a/b")));
    EXPECT_TRUE(isObjectPathEqual(created, named, 1));
    // 'A/B' differs from the stored 'a/b' in case alone and still collides, while the message
    // repeats the spelling of the request.
    EXPECT_EQ(outcome(server->ozm_CreateNamespace(namespaceNamed("A/B"), &created)),
              "11 CreateNamespace: 'A/B' exists already");
    const std::string longName(1000, 'n');
    server.createNamespace(widen(longName).c_str());
    server.createNamespace(u"root/cimv2/interop");

    ASSERT_OK(server->ozm_DeleteNamespace(classPath(nullptr, "a/b")));
    EXPECT_EQ(outcome(server->ozm_DeleteNamespace(classPath(nullptr, "a/b"))),
              "6 DeleteNamespace: 'a/b' was not found");
    ASSERT_OK(server->ozm_EnumNamespace(classPath(nullptr), 0, &listed));
    Names names;
    for (const auto* path : elements<CIMObjectPath>(listed)) names.push_back(shown(path->nameSpace));
    EXPECT_THAT(names, ElementsAre("/interop", longName));
}

// Only a new name is judged: one that the repository holds from before the rule is served as it was.
TEST(RepositoryRequests, ANewNamespaceNeedsAWellFormedNameButAStoredOneIsServed) {
    const RunningKelvor server;
    // Each pair is a name and the end of its message. White space is not limited to ASCII, as
    // U+2003 shows, and 0x7F counts as a control character although it lies above the letters.
    const std::pair<const char*, const char*> refusals[] = {
        {"a\x01b", "it holds a control character"}, {"a\x7F", "it holds a control character"},
        {"a\nb", "it holds a control character"},   {"root\u2003x", "it holds white space"},
        {"x/", "one of its parts is empty"},
    };
    CIMObjectPath* created = nullptr;
    for (const auto& [name, reason] : refusals) {
        EXPECT_EQ(outcome(server->ozm_CreateNamespace(namespaceNamed(name), &created)),
                  std::string("4 '") + name + "' is no valid namespace name: " + reason);
    }
    EXPECT_EQ(created, nullptr);

    const OZMREPFT& repository = *server->repository;
    // Calls the repository's function table directly, past the server's check of new names, to
    // plant a name with a blank in it.
    ASSERT_EQ(repository.ozmrepCreateNamespace(repository.handle, classPath(nullptr, "old name:1")), 0U);
    CIMList* names = nullptr;
    EXPECT_OK(server->ozm_EnumClassNames(classPath(nullptr, "old name:1"), 1, &names));
    EXPECT_OK(server->ozm_DeleteNamespace(classPath(nullptr, "old name:1")));
}

TEST(RepositoryRequests, QualifierTypesAreSetReadAndDeleted) {
    // A plain RunningKelvor, because SchemaServer declares qualifier types of its own and the
    // first listing has to be empty.
    const RunningKelvor server;
    server.createNamespace(widen(kNamespace).c_str());
    CIMList* listed = nullptr;
    // A namespace without qualifier types gives success and an empty list, a missing namespace
    // gives code 3, so a caller can tell the two apart.
    ASSERT_OK(server->ozm_EnumQualTypes(classPath(nullptr), &listed));
    EXPECT_THAT(namesOf<CIMQualifierType>(listed), IsEmpty());
    EXPECT_EQ(outcome(server->ozm_EnumQualTypes(classPath(nullptr, "absent"), &listed)),
              "3 EnumerateQualifierTypes of 'absent': the namespace does not exist");

    // Set as B, then A, but expected back as A, B: the listing does not follow the order of
    // creation.
    for (const char* name : {"B", "A"}) {
        ASSERT_OK(server->ozm_SetQualifierType(
            classPath(nullptr),
            newQualifierType(string(name), kFixed, nullptr, kTypeUint8, 0, kScopeMethod)));
    }
    ASSERT_OK(server->ozm_EnumQualTypes(classPath(nullptr), &listed));
    EXPECT_THAT(namesOf<CIMQualifierType>(listed), ElementsAre("A", "B"));

    CIMQualifierType* found = nullptr;
    ASSERT_OK(server->ozm_DeleteQualifierType(classPath("A")));
    EXPECT_EQ(outcome(server->ozm_GetQualifierType(string(kNamespace), string("A"), &found)),
              "6 GetQualifierTypes: 'A' was not found");
    // Found as 'b' although it was set as 'B'. The scope shows that the content of the declaration
    // came back and not just its name.
    ASSERT_OK(server->ozm_GetQualifierType(string(kNamespace), string("b"), &found));
    EXPECT_EQ(found->scope, kScopeMethod);
}

TEST(RepositoryRequests, AfterAChangeFailsHalfWayLaterChangesAreRefusedForTheGivenUpFile) {
    const SchemaServer server({.settings = "[Repository]\nMemory = 0"});  // Pages are written as they go.
    // Made before the first fault, so that the samples and the probes have a sound superclass to
    // derive from.
    ASSERT_OK(server.create(classOf("Base", nullptr, {}, {declared("Id", {flag("Key", true)})})));
    const std::string described(3000, 'd');
    const auto declaration = [](const char* name) {
        return newQualifierType(string(name), kFixed, nullptr, kTypeUint8, 0, kScopeMethod);
    };
    const std::string cannotBeTrusted = "1 the database file cannot be trusted";
    // A class of several pages whose n-th write fails, until one such failure leaves the file given up.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ReturnCode* created = nullptr;
        {
            // The fault object lives for this one creation, so the probe comes after its end.
            // Round n fails the n-th write. Once a creation makes fewer than n writes, struck() is
            // false and the assertion below stops a loop that would otherwise run on.
            const FileFault fault({.nth = n});
            created = server.create(classOf(("Sample" + std::to_string(n)).c_str(), "Base",
                                            {qualifier("Description", textValue(described.c_str()))}));
            ASSERT_TRUE(fault.struck()) << "no failed write left the file given up";
        }
        if (succeeded(created)) continue;
        // Tells two outcomes of a failed creation apart. If the probe succeeds, the file is still
        // in use, and Probe is deleted because the next round creates the same name again.
        ReturnCode* probe = server.create(classOf("Probe", "Base"));
        if (succeeded(probe)) {
            ASSERT_OK(server->ozm_DeleteClass(classPath("Probe")));
            continue;
        }
        EXPECT_THAT(outcome(probe), testing::StartsWith(cannotBeTrusted));
        // A new declaration, a repeated one, a deletion and a class without a superclass. The four
        // calls run while this list is built, before the first result is checked.
        for (ReturnCode* refused :
             {server->ozm_SetQualifierType(classPath(nullptr), declaration("Late")),
              server->ozm_SetQualifierType(classPath(nullptr), declaration("Key")),
              server->ozm_DeleteQualifierType(classPath("Key")), server.create(classOf("Unrelated"))}) {
            EXPECT_THAT(outcome(refused), testing::StartsWith(cannotBeTrusted));
        }
        break;
    }
}

TEST(RepositoryRequests, ClassesAreListedWholeAndLeaveTheRepositoryFree) {
    const SchemaServer server;
    CIMList* listed = nullptr;
    ASSERT_OK(server->ozm_EnumClasses(classPath(nullptr), 1, 0, 0, 0, &listed));
    EXPECT_THAT(namesOf<CIMClass>(listed), IsEmpty());

    const std::string longName(300, 'c');
    // Created from left to right, so each superclass exists before its subclass: Top, then the
    // class with 300 letters, then Leaf.
    server.createAll({classOf("Top"), classOf(longName.c_str(), "Top"), classOf("Leaf", longName.c_str())});
    // With 1 as the second argument the listing goes down through the levels: the grandchild Leaf
    // is in it, the class asked about is not.
    ASSERT_OK(server->ozm_EnumClassNames(classPath("Top"), 1, &listed));
    EXPECT_THAT(namesOf<CIMObjectPath>(listed), ElementsAre("Leaf", longName));
    EXPECT_EQ(shown(getCIMObjectPathAt(listed, 1)->nameSpace), kNamespace);
    ASSERT_OK(server->ozm_EnumClassNames(classPath("Leaf"), 1, &listed));
    EXPECT_THAT(namesOf<CIMObjectPath>(listed), IsEmpty());
    // Without a class name and with 0 for the levels, the two classes below Top stay out.
    ASSERT_OK(server->ozm_EnumClasses(classPath(nullptr), 0, 0, 0, 0, &listed));
    EXPECT_THAT(namesOf<CIMClass>(listed), ElementsAre("Top"));

    // An enumerator that was not freed would keep the lock from this thread.
    alarm(60);
    // The async policy forces another thread; a deferred call would run on this one inside get()
    // and might not meet the lock. If the deletion blocks, get() does not return, and the signal
    // of the alarm ends the process.
    EXPECT_OK(
        std::async(std::launch::async, [&] { return server->ozm_DeleteClass(classPath("Leaf")); }).get());
}

TEST(RepositoryRequests, FailuresHaveTheirCodeAndTextAndHandOutNothing) {
    const SchemaServer server;
    server.createAll({classOf("Top")});
    CIMList* list = nullptr;
    CIMClass* found = nullptr;
    // Two kinds of bad path: this one has no namespace at all, the next one names a namespace that
    // does not exist.
    CIMObjectPath* const invalid = classPath(nullptr, nullptr);
    CIMObjectPath* const elsewhere = classPath("Top", "absent");

    // The requests run while this table is built, in the order written, and are compared
    // afterwards. A missing class has two codes: GetClass, which asks for the class itself,
    // answers 6, and the enumerations, which start from it, answer 5.
    const std::pair<ReturnCode*, const char*> cases[] = {
        {server->ozm_GetClass(classPath("Absent"), 0, 0, 0, nullptr, &found),
         "6 GetClass: 'Absent' was not found"},
        {server->ozm_DeleteClass(elsewhere), "3 DeleteClass of 'Top': the namespace does not exist"},
        {server->ozm_DeleteNamespace(classPath(nullptr)),
         "20 DeleteNamespace: 'root/test' still holds classes"},
        {server->ozm_SetClass(classPath("Top"), classOf("Top")),
         "1 ozm_SetClass: Class sanity check failed for Top."},
        {server->ozm_EnumClassNames(nullptr, 0, &list), "4 Object Path namespace is NULL"},
        {server->ozm_EnumClassNames(classPath("Absent"), 0, &list), "5 There is no class 'Absent'"},
        {server->ozm_EnumClassNames(elsewhere, 0, &list), "3 There is no namespace 'absent'"},
        {server->ozm_EnumClasses(elsewhere, 0, 0, 0, 0, &list),
         "3 EnumerateClasses of 'absent': the namespace does not exist"},
        {server->ozm_EnumClasses(classPath("Absent"), 1, 0, 0, 0, &list), "5 There is no class 'Absent'"},
        {server->ozm_Associators(invalid, nullptr, nullptr, nullptr, nullptr, 0, 0, nullptr, &list),
         "4 Invalid Object Path parameter 1"},
        {server->ozm_AssociatorNames(elsewhere, nullptr, nullptr, nullptr, nullptr, &list),
         "3 Associator Class Names Call Failed to repository"},
        {server->ozm_References(invalid, nullptr, nullptr, 0, 0, nullptr, &list), "4 Object Path is Invalid"},
        {server->ozm_References(classPath(nullptr), nullptr, nullptr, 0, 0, nullptr, &list),
         "1 Insufficient Memory"},
        {server->ozm_ReferenceNames(invalid, nullptr, nullptr, &list), "1 Invalid Classpath"},
    };
    for (const auto& [result, expected] : cases) EXPECT_EQ(outcome(result), expected);
    // The failed requests share these two pointers, so one that handed out a result would show
    // here.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(found, nullptr);
}

}  // namespace
}  // namespace kelvor::test
