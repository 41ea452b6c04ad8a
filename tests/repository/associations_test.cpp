/*
 * Tests how the repository finds associations, first between classes and then between instances.
 * For classes, each change goes both to the repository and to a plain in-memory model, and the
 * answers to many combinations of filters are compared. For instances, links between numbered
 * nodes are created, changed and deleted, and the partners of a node are read after each step.
 * Results come as enumerators, which the helpers turn into lists of text.
 */
#include <algorithm>
#include <map>

#include "fixture.h"

namespace kelvor::test {
namespace {

using testing::Contains;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

/// "" stands for a filter that is not given.
class Filter {
public:
    // The pointer that the conversion returns is good only as long as this object lives, so a
    // temporary Filter serves for a single call.
    explicit Filter(const std::string& text) : text_(widen(text)) {}
    operator const char16_t*() const { return text_.empty() ? nullptr : text_.c_str(); }

private:
    std::u16string text_;
};

// Filled by position in some places and by name in others, so the order of the fields matters.
struct Filters {
    std::string assocClass;
    std::string resultClass;
    std::string role;
    std::string resultRole;
};

/// The classes as a plain description, which answers the same questions by brute force.
struct Model {
    struct Class {
        std::string superclass;
        std::map<std::string, std::string> references;  ///< From role to class, the inherited ones too.
    };
    std::map<std::string, Class> classes;

    // Climbs from name to its superclass until it meets base or leaves the known classes. Computer
    // reaches Element by way of System, which gives true; a root's empty superclass is no class
    // and ends the climb with false. A base that does not exist gives false as well.
    bool isA(std::string name, const std::string& base) const {
        while (classes.contains(name) && name != base) name = classes.at(name).superclass;
        return classes.contains(name);
    }

    struct Answers {
        Texts associators;
        Texts references;
        Texts associationClasses;
    };

    // Tries every pair of different roles in every association: the object has to fit the near
    // one, and the far one supplies the result.
    Answers ask(const std::string& object, const Filters& filters) const {
        const auto admits = [](const std::string& filter, bool matches) { return filter.empty() || matches; };
        Answers answers;
        for (const auto& [name, association] : classes) {
            if (!admits(filters.assocClass, isA(name, filters.assocClass))) continue;
            for (const auto& [role, near] : association.references) {
                // The object may be below the class that the role declares: Computer fits a role
                // for Element, but Element does not fit a role for Computer.
                if (!isA(object, near) || !admits(filters.role, role == filters.role)) continue;
                for (const auto& [farRole, far] : association.references) {
                    // An association with one reference, such as Lonely, never gets past this
                    // line, and neither does a far end whose class does not exist, such as Right
                    // of Broken.
                    if (farRole == role || !classes.contains(far)) continue;
                    // All pairs of one association come in a row, so comparing with the last entry
                    // is enough to list it once.
                    if (answers.references.empty() || answers.references.back() != name)
                        answers.references.push_back(name);
                    const bool isResult = admits(filters.resultClass, isA(far, filters.resultClass));
                    // Wider than the test for associators: a result class below the far end counts
                    // too. Asked for Computer, Dependency qualifies because a Computer can stand
                    // where it declares Element. A name is added for each pair of roles, so
                    // Dependency comes twice for Element without filters.
                    if (isResult || isA(filters.resultClass, far)) answers.associationClasses.push_back(name);
                    // Of a class, each class at a far end comes once.
                    if (isResult && admits(filters.resultRole, farRole == filters.resultRole) &&
                        std::ranges::find(answers.associators, far) == answers.associators.end()) {
                        answers.associators.push_back(far);
                    }
                }
            }
        }
        return answers;
    }
};

class ClassAssociations : public RepositoryTest {
protected:
    // A superclass has to be added before its subclasses, since the model looks it up. Missing is
    // never added, although Broken refers to it.
    ClassAssociations() {
        add("Element");
        add("System", "Element");
        add("Computer", "System");
        add("Device", "Element");
        add("Port");
        add("Dependency", "", {{"Left", "Element"}, {"Right", "Element"}});
        add("Hosts", "Dependency", {{"Left", "System"}});
        add("HostsInOrder", "Hosts");
        add("Wiring", "", {{"Left", "Computer"}, {"Right", "Device"}, {"Via", "Port"}});
        add("Lonely", "", {{"Left", "Computer"}});
        add("Broken", "", {{"Left", "Device"}, {"Right", "Missing"}, {"Via", "Port"}});
    }

    void add(const std::string& name, const std::string& superclass = "",
             std::map<std::string, std::string> references = {}) {
        CIMList* properties = newCIMPropertyList();
        for (const auto& [role, target] : references) {
            appendToList(properties, declaredKey(role.c_str(), referenceTo(target.c_str())));
        }
        ASSERT_EQ(create(name.c_str(), {.superclass = superclass.c_str(), .properties = properties}),
                  CIM_ERR_SUCCESS);
        // merge keeps roles that are already there, so Left of Hosts stays System while Right
        // comes from Dependency. It also moves entries out of its source, hence the copy: without
        // it the superclass would lose its references in the model.
        if (!superclass.empty()) references.merge(Model::Class(model.classes.at(superclass)).references);
        model.classes[name] = {superclass, references};
    }

    // Other classes keep their references to the dropped one in the model; ask then passes over
    // these ends because the class is gone.
    void drop(const char* name) {
        ASSERT_EQ(remove(name), CIM_ERR_SUCCESS);
        model.classes.erase(name);
    }

    // Fits any of the repository queries that take the handle and object first and the enumerator
    // last; T is the type of the items.
    template <typename T, typename... Arguments>
    Texts names(auto query, CIMObjectPath* object, Arguments... arguments) const {
        return collect<T>([&](OZMENUMERATOR** items) { return query(handle, object, arguments..., items); },
                          [](const T* item) { return narrow(nameOf(item)); });
    }

    void expectModelAnswers(const char* object, const Filters& filters) const {
        SCOPED_TRACE(testing::Message()
                     << object << " / " << filters.assocClass << " / " << filters.resultClass << " / "
                     << filters.role << " / " << filters.resultRole);
        const Model::Answers expected = model.ask(object, filters);
        const OwnedPath from(classPath(object));
        const Filter assoc(filters.assocClass), result(filters.resultClass), role(filters.role),
            far(filters.resultRole);

        // The queries take their filters in different orders: here the result class comes before
        // the role, while for association classes it comes after.
        const Texts associators =
            names<CIMObjectPath>(ozmrepGetAssociatorClassNames, from.get(), assoc, result, role, far);
        ASSERT_THAT(associators, UnorderedElementsAreArray(expected.associators));
        // Compared with the names just read, not with the model, so the whole classes must also
        // come in the same order.
        ASSERT_EQ(
            names<CIMClass>(ozmrepGetAssociatorClasses, from.get(), assoc, result, role, far, 0, 0, nullptr),
            associators);
        // The remaining queries have no filter for the far role, and those for references none for
        // the result class either. With such a filter set there is nothing more to compare.
        if (far) return;
        ASSERT_THAT(names<CIMObjectPath>(ozmrepGetAssociationClassNames, from.get(), assoc, role, result),
                    UnorderedElementsAreArray(expected.associationClasses));
        if (result) return;
        const Texts references = names<CIMObjectPath>(ozmrepGetReferenceClassNames, from.get(), assoc, role);
        ASSERT_THAT(references, UnorderedElementsAreArray(expected.references));
        ASSERT_EQ(names<CIMClass>(ozmrepGetReferenceClasses, from.get(), assoc, role, 0, 0, nullptr),
                  references);
    }

    // Runs 5 objects, 5 association classes, 6 result classes, 3 roles and 2 far roles, 900
    // combinations in all, and stops at the first that fails. "Missing" asks for a class that does
    // not exist.
    void expectModelAnswersEverywhere() const {
        for (const char* object : {"Element", "Computer", "Device", "Port", "Missing"}) {
            for (const char* assocClass : {"", "Dependency", "Hosts", "Wiring", "Missing"}) {
                for (const char* resultClass : {"", "Element", "System", "Computer", "Port", "Missing"}) {
                    for (const char* role : {"", "Left", "Right"}) {
                        ASSERT_NO_FATAL_FAILURE(
                            expectModelAnswers(object, {assocClass, resultClass, role, ""}));
                        ASSERT_NO_FATAL_FAILURE(
                            expectModelAnswers(object, {assocClass, resultClass, role, "Right"}));
                    }
                }
            }
        }
    }

    Model model;
};

TEST_F(ClassAssociations, AgreeWithAModelUnderEveryFilter) {
    // The first round also fills whatever the repository remembers, so an answer that outlived the
    // changes below would be caught in the next round.
    expectModelAnswersEverywhere();
    drop("Port");
    drop("HostsInOrder");
    expectModelAnswersEverywhere();
    // Late comes and goes without a question in between, and it must go before its superclass
    // Wiring.
    add("Late", "Wiring");
    drop("Late");
    drop("Wiring");
    expectModelAnswersEverywhere();
}

TEST_F(ClassAssociations, ComeNearestFirstAndCanBeWalkedAgain) {
    OwnedEnumerator paths;
    // Class and role are written in another case than declared. Wiring comes first because its
    // Left names Computer itself; Hosts names System, one step up, and Dependency names Element,
    // two steps up. Lonely is not listed, for it has no far end.
    ASSERT_EQ(ozmrepGetReferenceClassNames(handle, classPath("computer"), nullptr, u"LEFT", out(paths)), 0U);
    for (int walk = 0; walk < 2; ++walk) {
        OwnedList<CIMObjectPath> list;
        ASSERT_EQ(enumeratorToObjectPathList(paths.get(), out(list)), OZMERROR_SUCCESS);
        Texts texts;
        for (const CIMObjectPath* each : elements<CIMObjectPath>(list.get())) texts.push_back(shown(each));
        EXPECT_THAT(texts, ElementsAre("/root/test:Wiring", "/root/test:Hosts", "/root/test:HostsInOrder",
                                       "/root/test:Dependency"));
        EXPECT_EQ(ozmEnumeratorMoveFirst(paths.get()), OZMERROR_SUCCESS);
    }
    // The second time from what the repository remembers, which answers the same.
    std::optional<Texts> first;
    for (int ask = 0; ask < 2; ++ask) {
        ASSERT_EQ(ozmrepGetAssociationClassNames(handle, classPath("computer"), nullptr, u"LEFT", nullptr,
                                                 out(paths)),
                  0U);
        for (int walk = 0; walk < 2; ++walk) {
            OwnedList<CIMObjectPath> list;
            ASSERT_EQ(enumeratorToObjectPathList(paths.get(), out(list)), OZMERROR_SUCCESS);
            Texts texts;
            for (const CIMObjectPath* each : elements<CIMObjectPath>(list.get()))
                texts.push_back(shown(each));
            // The first of the four lists, two questions with two walks each, is the measure for
            // the others.
            if (!first) first = texts;
            EXPECT_EQ(texts, *first);
            EXPECT_EQ(ozmEnumeratorMoveFirst(paths.get()), OZMERROR_SUCCESS);
        }
    }
    EXPECT_THAT(*first, testing::Contains("/root/test:Dependency"));
}

// A default may name a subclass; the association still joins the class that the reference declares.
TEST_F(ClassAssociations, JoinTheDeclaredClassWhateverTheDefaultNames) {
    CIMValue* computer = reference(instancePath("Computer", {key("Name", textValue("c1"))}));
    setCIMValueReferenceType(computer, string("Element"));
    ASSERT_EQ(create("Pointer", {.properties = listOf({declaredKey("Left", computer),
                                                       declaredKey("Right", referenceTo("Port"))})}),
              CIM_ERR_SUCCESS);
    EXPECT_THAT(read("Pointer", {.localOnly = true, .qualifiers = false}),
                ElementsAre("Pointer", R"(Left: REFERENCE<Element> /root/test:Computer.Name="c1" key)",
                            "Right: REFERENCE<Port> (null) key"));
    // Device is an Element but no Computer, so Pointer is found only if the declared class counts
    // and not that of the default.
    EXPECT_THAT(names<CIMObjectPath>(ozmrepGetReferenceClassNames, classPath("Device"), nullptr, u"Left"),
                Contains("Pointer"));
    EXPECT_THAT(names<CIMObjectPath>(ozmrepGetAssociatorClassNames, classPath("Port"), u"Pointer", nullptr,
                                     nullptr, nullptr),
                ElementsAre("Element"));
}

TEST_F(ClassAssociations, HonourTheOtherArguments) {
    const Texts lines = collect<CIMClass>(
        [&](OZMENUMERATOR** items) {
            // Freed before the first item is read, so the enumerator needs its own copy of the
            // property names.
            const OwnedList<CIMString> freedAtOnce(listOf({string("Right")}));
            return ozmrepGetReferenceClasses(handle, classPath("System"), u"HostsInOrder", nullptr, 1, 0,
                                             freedAtOnce.get(), items);
        },
        [](const CIMClass* cimClass) { return testing::PrintToString(linesOf(cimClass)); });
    EXPECT_THAT(
        lines,
        ElementsAre(
            R"({ "HostsInOrder : Hosts", "Right: REFERENCE<Element> (null) key [Key=TRUE propagated] propagated" })"));

    const auto references = [&](CIMObjectPath* object, const char16_t* role) {
        return names<CIMObjectPath>(ozmrepGetReferenceClassNames, object, nullptr, role);
    };
    // An empty role is a filter that no role meets, unlike null, which filters nothing.
    EXPECT_THAT(references(classPath("System"), u""), IsEmpty());
    EXPECT_THAT(references(classPath(nullptr), nullptr), IsEmpty());
    EXPECT_EQ(references(path(nullptr, "other", "System"), nullptr), failedWith(CIM_ERR_INVALID_NAMESPACE));
    EXPECT_EQ(references(path(nullptr, nullptr, "System"), nullptr), failedWith(CIM_ERR_INVALID_NAMESPACE));
}

class InstanceAssociations : public RepositoryTest {
protected:
    // A long role name that the tests also pass in lower case.
    const std::string farRole = std::string(70, 'F');

    InstanceAssociations() {
        create("Node", {.properties = listOf({declaredKey("N", none(kTypeUint32))})});
        create("Leaf", {.superclass = "Node"});
        // Only Near is a key, so a link is identified by its near end alone: link(2, 1) and
        // link(2, 4) have the same path. The tests for changes and duplicates depend on this.
        create("Link", {.properties = listOf({declaredKey("Near", referenceTo("Node")),
                                              property(farRole.c_str(), referenceTo("Node"))})});
        create("SubLink", {.superclass = "Link"});
    }

    static CIMObjectPath* node(uint32_t number, const char* className = "Node") {
        return instancePath(className, {key("N", uint32(number))});
    }

    CIMInstance* link(CIMValue* near, CIMValue* far, const char* className = "Link") const {
        return instanceOf(className, {key("Near", near), property(farRole.c_str(), far)});
    }
    CIMInstance* link(uint32_t near, uint32_t far) const {
        return link(reference(node(near)), reference(node(far)));
    }

    // Shows the keys without the class, so a Leaf numbered 2 also reads "N=2".
    static std::string shownKeys(const CIMObjectPath* each) { return shownProperties(each->keys); }

    Texts partners(CIMObjectPath* object, const Filters& filters = {}) const {
        return collect<CIMObjectPath>(
            [&](OZMENUMERATOR** items) {
                // The temporary filters live until the call returns, but the items are read later,
                // so the enumerator must not refer to them.
                return ozmrepGetAssociatorInstanceNames(handle, object, Filter(filters.assocClass),
                                                        Filter(filters.resultClass), Filter(filters.role),
                                                        Filter(filters.resultRole), items);
            },
            shownKeys);
    }

    Texts links(CIMObjectPath* object, const char16_t* resultClass = nullptr) const {
        return collect<CIMObjectPath>(
            [&](OZMENUMERATOR** items) {
                return ozmrepGetReferenceInstanceNames(handle, object, resultClass, nullptr, items);
            },
            shownKeys);
    }
};

TEST_F(InstanceAssociations, TellManyExternalEndsApart) {
    constexpr uint32_t kLinks = 1000;  // Enough for several digests that begin with a zero byte.
    // None of the nodes is created as an instance; the links alone know them. Link 5, for example,
    // joins nodes 5 and 1005.
    for (uint32_t i = 0; i < kLinks; ++i) ASSERT_EQ(create(link(i, kLinks + i)), CIM_ERR_SUCCESS);
    // Makes sure that the stored text really holds digests beginning with a zero byte, or the test
    // would prove less than it claims.
    ASSERT_THAT(snapshot(), testing::ContainsRegex("\t00[0-9A-F]{62}\t.*\t00[0-9A-F]{62}\t"));
    // From here on the answers have to come from what was stored, not from what the creation left
    // in memory.
    reopen();

    for (uint32_t i = 0; i < kLinks; ++i) {
        ASSERT_EQ(partners(node(i), {.resultRole = std::string(70, 'f')}),
                  Texts{"N=" + std::to_string(kLinks + i)});
        ASSERT_EQ(partners(node(kLinks + i)), Texts{"N=" + std::to_string(i)});
    }
}

TEST_F(InstanceAssociations, HonourTheFilters) {
    create(link(1, 1));
    create(link(reference(node(1)), reference(node(2, "Leaf")), "SubLink"));

    // The link from node 1 to itself is followed in both directions and gives N=1 twice, though it
    // counts once among the links. A filter on either role leaves one direction.
    EXPECT_THAT(partners(node(1)), UnorderedElementsAre("N=1", "N=1", "N=2"));
    EXPECT_THAT(partners(node(1), {.assocClass = "SubLink"}), ElementsAre("N=2"));
    // An association class includes its subclasses, so Link finds the SubLink too.
    EXPECT_THAT(partners(node(1), {.assocClass = "Link", .resultClass = "Leaf"}), ElementsAre("N=2"));
    EXPECT_THAT(partners(node(1), {.resultClass = "Node", .role = "near"}), ElementsAre("N=1", "N=2"));
    EXPECT_THAT(partners(node(1), {.resultRole = "Near"}), ElementsAre("N=1"));
    EXPECT_THAT(links(node(1)), testing::SizeIs(2));
    EXPECT_THAT(links(node(1), u"SubLink"), ElementsAre("Near=/root/test:Node.N=1"));
    EXPECT_THAT(partners(node(3)), IsEmpty());
    EXPECT_THAT(partners(classPath("Node")), IsEmpty());
}

TEST_F(InstanceAssociations, FollowTheirEndsThroughEveryChange) {
    create(link(2, 1));
    // The node is created after one link that names it and before another; both links must lead to
    // it.
    create(instanceOf("Node", {property("N", uint32(1))}));
    create(link(3, 1));
    EXPECT_THAT(partners(node(1)), ElementsAre("N=3", "N=2"));

    // The path stays the same and only the far end moves from node 1 to node 4, so node 1 must
    // lose this partner and node 4 gain it.
    EXPECT_EQ(ozmrepModifyInstance(handle, link(2, 1)->objectPath, link(2, 4), nullptr), CIM_ERR_SUCCESS);
    EXPECT_THAT(partners(node(1)), ElementsAre("N=3"));
    EXPECT_THAT(partners(node(2)), ElementsAre("N=4"));

    CIMValue* unknownKey = reference(instancePath("Node", {key("Unknown", uint32(5))}));
    // Node has no key called Unknown. A link to such an end fails both as a change and as a new
    // instance, and neither attempt may leave a trace in the stored data.
    const std::string before = snapshot();
    EXPECT_EQ(
        ozmrepModifyInstance(handle, link(2, 4)->objectPath, link(reference(node(2)), unknownKey), nullptr),
        CIM_ERR_FAILED);
    EXPECT_EQ(create(link(reference(node(6)), copyCIMValue(unknownKey))), CIM_ERR_FAILED);
    EXPECT_EQ(snapshot(), before);

    EXPECT_EQ(ozmrepDeleteInstance(handle, link(2, 4)->objectPath), CIM_ERR_SUCCESS);
    EXPECT_THAT(partners(node(4)), IsEmpty());
    // Deleting a node also ends its links: node 3 loses its partner although nothing was done to
    // node 3 itself.
    EXPECT_EQ(ozmrepDeleteInstance(handle, node(1)), CIM_ERR_SUCCESS);
    EXPECT_THAT(partners(node(3)), IsEmpty());

    create(link(reference(node(7)), reference(node(8, "Leaf"))));
    // Removing a class does the same for links that lead to its instances, even one that was never
    // created, like Leaf 8.
    EXPECT_EQ(remove("Leaf"), CIM_ERR_SUCCESS);
    EXPECT_THAT(links(node(7)), IsEmpty());
}

TEST_F(InstanceAssociations, NeedNeitherNamespacesNorEveryEnd) {
    // The reference carries no namespace. The repository fills in its own, so the link with the
    // full path counts as a duplicate.
    CIMObjectPath* local = path(nullptr, nullptr, "Node", listOf({key("N", uint32(1))}));
    CIMInstance* withLocalEnd = link(reference(local), reference(node(2)));
    ASSERT_EQ(create(withLocalEnd), CIM_ERR_SUCCESS);
    EXPECT_EQ(create(link(1, 2)), CIM_ERR_ALREADY_EXISTS);
    EXPECT_THAT(read(withLocalEnd->objectPath), testing::Contains("Near: REFERENCE /root/test:Node.N=1 key"));
    EXPECT_THAT(partners(node(1)), ElementsAre("N=2"));

    // A link may lack its far end or point to a class that does not exist. It is stored either
    // way, but one without a far end is not listed among the links of its near end.
    EXPECT_EQ(create(link(reference(node(3)), referenceTo("Node"))), CIM_ERR_SUCCESS);
    EXPECT_EQ(create(link(reference(node(4)), reference(node(5, "Missing")))), CIM_ERR_SUCCESS);
    // The 0 plays no part, because the path holds only the near end.
    EXPECT_THAT(read(link(3, 0)->objectPath), testing::Contains(farRole + ": REFERENCE<Node> (null)"));
    EXPECT_THAT(links(node(3)), IsEmpty());
}

TEST_F(InstanceAssociations, GetWholeInstancesFromTheObjectManager) {
    // The replacement for ozm_GetInstance captures nothing, so it reaches the repository and the
    // list of requests through static variables.
    static const TestRepository* repository = this;
    static Texts requests;
    objectManager.ozm_GetInstance = [](CIMObjectPath* wanted, int, int, int, CIMList* names,
                                       CIMInstance** found) {
        requests.push_back(shown(wanted) + rendered(getCIMStringListAsString, names));
        return newReturnCode(ozmrepGetInstance(repository->handle, wanted, 0, names, found));
    };
    create(instanceOf("Node", {property("N", uint32(3))}));
    create(link(2, 1));
    create(link(3, 1));

    OwnedEnumerator items;
    CIMInstance* item = nullptr;
    ASSERT_EQ(ozmrepGetAssociatorInstances(handle, node(1), nullptr, nullptr, nullptr, nullptr,
                                           listOf({string("N")}), out(items)),
              CIM_ERR_SUCCESS);
    // The first item is node 2, which a link names but nobody created, so it cannot be fetched.
    // The enumerator stays usable and moves on to node 3.
    EXPECT_EQ(ozmEnumeratorGetItem(items.get(), &item, sizeof(item)), OZMERROR_FAILURE);
    ASSERT_EQ(ozmEnumeratorMoveNext(items.get()), OZMERROR_SUCCESS);
    ASSERT_EQ(ozmEnumeratorGetItem(items.get(), &item, sizeof(item)), OZMERROR_SUCCESS);
    EXPECT_EQ(shownProperties(item->properties), "N=3");
    EXPECT_THAT(requests, ElementsAre("/root/test:Node.N=2[N]", "/root/test:Node.N=3[N]"));

    ASSERT_EQ(
        ozmrepGetReferenceInstances(handle, node(2), nullptr, nullptr, listOf({string("Near")}), out(items)),
        0U);
    // The link exists, so its first item can be read at once, reduced to the one property asked
    // for.
    ASSERT_EQ(ozmEnumeratorGetItem(items.get(), &item, sizeof(item)), OZMERROR_SUCCESS);
    EXPECT_EQ(shownProperties(item->properties), "Near=/root/test:Node.N=2");
}

}  // namespace
}  // namespace kelvor::test
