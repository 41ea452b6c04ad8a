/*
 * Checks the classes that a server answers against those that were sent to it, both as XML trees.
 * Most comparisons turn an element into a set of text lines, its facts, so that the order of
 * elements plays no part and a difference can be printed as the facts that one side lacks. The
 * order of members and the propagation marks are checked by walking the trees instead. Names of
 * classes, members and qualifiers are matched without regard to case. Differences are reported as
 * test expectations, so one call can report several.
 */
#include "class_comparison.h"

#include <gmock/gmock.h>

#include <set>

#include "ozmlib/text.h"
#include "support/cimxml/cim_xml.h"
#include "support/cimxml/dmtf_data.h"

namespace kelvor::test {
namespace {

using Facts = std::set<std::string>;

std::string lowered(std::string text) {
    for (char& unit : text) unit = asciiLower(unit);
    return text;
}

/// An empty string counts as null, so it reads as no value does.
std::string valueOf(const XmlElement& element) {
    std::string text;
    for (const XmlElement& child : element.children) {
        if (!child.name.starts_with("VALUE")) continue;
        for (const XmlElement* value : child.findAll("VALUE")) {
            // The line break before each entry keeps arrays apart that would otherwise join to the
            // same text: the one entry "ab" gives "\nab", the two entries "a" and "b" give
            // "\na\nb".
            if (child.name == "VALUE.ARRAY") text += '\n';
            if (element["TYPE"].starts_with("real")) {
                // Reals are compared as numbers with six decimals, so "1.5" and "1.50E0" both
                // become "1.500000".
                text += std::to_string(std::stod(value->text));
            } else {
                text += element["TYPE"] == "boolean" ? lowered(value->text) : value->text;
            }
        }
    }
    return text;
}

/// One line for the element and for each member and qualifier in it.
void describe(const XmlElement& element, const std::string& owner, Facts& facts) {
    // The path keeps equal names under different owners apart. A Description on the property
    // Caption of the class CIM_A is placed at "/CLASS cim_a/PROPERTY caption/QUALIFIER
    // description".
    const std::string place = owner + '/' + element.name + ' ' + lowered(element["NAME"]);
    // Attributes that are absent read as empty, so one form serves classes, members and
    // qualifiers. Unlike the name, the type and the class names here keep their case and must
    // match exactly.
    facts.insert(xml::join(place, ": ", element["TYPE"], element["REFERENCECLASS"], element["SUPERCLASS"],
                           " = ", valueOf(element)));
    for (const XmlElement& child : element.children) {
        // Values are already part of the line of the element that holds them.
        if (!child.name.starts_with("VALUE")) describe(child, place, facts);
    }
}

Facts factsOf(const XmlElement& element) {
    Facts facts;
    describe(element, "", facts);
    return facts;
}

void expectNameOrder(const XmlElement& owner, std::string_view memberKind) {
    std::vector<std::string> names;
    for (const XmlElement& member : owner.children) {
        // A prefix match: "PROPERTY" also takes PROPERTY.ARRAY and PROPERTY.REFERENCE, so all of
        // them have to form one sorted sequence.
        if (member.name.starts_with(memberKind)) names.push_back(member["NAME"]);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), CaseBlindLess()))
        << memberKind << " of " << owner["NAME"];
}

/// The child of that kind and name, ignoring case, or NULL.
const XmlElement* childNamed(const XmlElement* owner, std::string_view kind, const std::string& name) {
    // Accepting NULL lets callers pass on a lookup that found nothing: what is inside a member
    // that was not declared is not declared either.
    if (!owner) return nullptr;
    for (const XmlElement& child : owner->children) {
        if (child.name == kind && lowered(child["NAME"]) == lowered(name)) return &child;
    }
    return nullptr;
}

/// Each qualifier of the element is propagated unless the local counterpart carries it too.
void expectQualifierMarks(const XmlElement& element, const XmlElement* local, const std::string& place) {
    for (const XmlElement& qualifier : element.children) {
        if (qualifier.name != "QUALIFIER") continue;
        // When local is NULL no counterpart is found, and all qualifiers of the element must be
        // marked as propagated.
        const bool inherited = !childNamed(local, "QUALIFIER", qualifier["NAME"]);
        EXPECT_EQ(qualifier["PROPAGATED"], inherited ? "true" : "false") << place << " " << qualifier["NAME"];
    }
}

bool isMember(const XmlElement& element) {
    return element.name.starts_with("PROPERTY") || element.name == "METHOD";
}

/// One element as each class of a lineage declares it, the class first; NULL where a class does not.
using Declarations = std::vector<const XmlElement*>;

// The result has one entry for each owner, NULL included, so that an index still means the same
// level of the lineage. expectedQualifiers() relies on this to tell the class itself, level 0,
// from its ancestors.
Declarations namesakesIn(const Declarations& owners, const XmlElement& element) {
    Declarations namesakes;
    for (const XmlElement* owner : owners)
        namesakes.push_back(childNamed(owner, element.name, element["NAME"]));
    return namesakes;
}

// The mark is part of the fact, so a qualifier with the right value but the wrong mark shows up as
// a difference.
std::string qualifierFact(const XmlElement& qualifier, bool propagated) {
    return xml::join(lowered(qualifier["NAME"]), propagated ? " (propagated)" : "", " = ",
                     valueOf(qualifier));
}

Facts qualifiersOf(const XmlElement& element) {
    Facts facts;
    for (const XmlElement& qualifier : element.children) {
        if (qualifier.name == "QUALIFIER")
            facts.insert(qualifierFact(qualifier, qualifier["PROPAGATED"] == "true"));
    }
    return facts;
}

/// The nearest declaration of each qualifier counts; above the class itself, only those that propagate.
Facts expectedQualifiers(const Declarations& declarations, const QualifierNames& restricted) {
    Facts facts;
    std::set<std::string> names;
    for (size_t level = 0; level < declarations.size(); ++level) {
        // A class that does not redeclare the element is passed over, and the search goes on with
        // its ancestors.
        if (!declarations[level]) continue;
        for (const XmlElement& qualifier : declarations[level]->children) {
            const std::string name = lowered(qualifier["NAME"]);
            // Restricted qualifiers are skipped before their name is noted, and count at level 0
            // only. The lookup uses the name in lower case.
            if (qualifier.name != "QUALIFIER" || (level > 0 && restricted.contains(name))) continue;
            // insert() succeeds for the first declaration of a name only. With Description at
            // levels 0 and 2, the one at level 0 counts, unmarked; with it at levels 1 and 2, the
            // one at level 1 counts, as propagated.
            if (names.insert(name).second) facts.insert(qualifierFact(qualifier, level > 0));
        }
    }
    return facts;
}

/// The facts of one set that the other lacks, each cut short: a description runs to pages.
std::string missingFrom(const Facts& facts, const Facts& others) {
    constexpr size_t kShown = 80;
    std::string missing;
    for (const std::string& fact : facts) {
        if (!others.contains(fact)) missing += "\n    " + fact.substr(0, kShown);
    }
    return missing;
}

void expectQualifiersOf(const XmlElement& element, const Declarations& declarations,
                        const QualifierNames& restricted, const std::string& place) {
    const Facts read = qualifiersOf(element);
    const Facts expected = expectedQualifiers(declarations, restricted);
    EXPECT_TRUE(read == expected) << place << "\n  read without cause:" << missingFrom(read, expected)
                                  << "\n  not read:" << missingFrom(expected, read);
}

}  // namespace

// Takes the lineage as it was sent, the class itself first, works out which qualifiers each
// element of the deep answer should show, and compares both ways. The walk follows the members in
// deep; it does not look for members that deep lacks.
void expectInheritedQualifiers(const Lineage& sent, const QualifierNames& restricted,
                               const XmlElement& deep) {
    const std::string className = deep["NAME"];
    const Declarations classes(sent.begin(), sent.end());
    expectQualifiersOf(deep, classes, restricted, className);
    for (const XmlElement& member : deep.children) {
        if (!isMember(member)) continue;
        const std::string place = className + "." + member["NAME"];
        // The declarations of the member at each level serve again below, where each parameter is
        // looked up within them.
        const Declarations members = namesakesIn(classes, member);
        expectQualifiersOf(member, members, restricted, place);
        for (const XmlElement& parameter : member.children) {
            if (parameter.name.starts_with("PARAMETER")) {
                expectQualifiersOf(parameter, namesakesIn(members, parameter), restricted,
                                   place + "(" + parameter["NAME"] + ")");
            }
        }
    }
}

// Here local holds what the class declares itself and deep also what it inherits. A member or
// qualifier must be marked as propagated exactly when local has no counterpart.
void expectPropagationMarks(const XmlElement& local, const XmlElement& deep) {
    const std::string className = deep["NAME"];
    expectQualifierMarks(deep, &local, className);
    for (const XmlElement& member : deep.children) {
        if (!isMember(member)) continue;
        const std::string place = className + "." + member["NAME"];
        const XmlElement* own = childNamed(&local, member.name, member["NAME"]);
        EXPECT_EQ(member["PROPAGATED"], own ? "false" : "true") << place;
        expectQualifierMarks(member, own, place);
        for (const XmlElement& parameter : member.children) {
            if (parameter.name.starts_with("PARAMETER"))
                expectQualifierMarks(parameter, childNamed(own, parameter.name, parameter["NAME"]),
                                     place + "(" + parameter["NAME"] + ")");
        }
    }
    // The loop above starts from deep and cannot notice a member missing there, so this one goes
    // the other way.
    for (const XmlElement& member : local.children) {
        if (isMember(member)) {
            EXPECT_TRUE(childNamed(&deep, member.name, member["NAME"])) << member["NAME"];
        }
    }
}

void expectEmbeddedObjectMarks(const XmlElement& cimClass) {
    for (const XmlElement& property : cimClass.children) {
        if (property.name != "PROPERTY" && property.name != "PROPERTY.ARRAY") continue;
        std::string expected;
        for (const XmlElement& qualifier : property.children) {
            // The first of the two qualifiers to appear decides, and later ones are ignored.
            if (qualifier.name != "QUALIFIER" || !expected.empty()) continue;
            if (lowered(qualifier["NAME"]) == "embeddedobject") expected = "object";
            if (lowered(qualifier["NAME"]) == "embeddedinstance") expected = "instance";
        }
        // Without such a qualifier the expected text is empty, which is also how an absent
        // attribute reads, so a mark without cause fails as well.
        EXPECT_EQ(property["EmbeddedObject"], expected) << cimClass["NAME"] << "." << property["NAME"];
        if (!expected.empty()) {
            EXPECT_EQ(property["TYPE"], "string") << property["NAME"];
        }
    }
}

void expectReadBack(const XmlElement& sent, const XmlElement& read) {
    const Facts sentFacts = factsOf(sent);
    Facts readFacts = factsOf(read);
    // A property may come back with the qualifiers of the one that it overrides.
    std::erase_if(readFacts, [&](const std::string& fact) {
        // Just the extra qualifiers on properties are dropped. Facts that were sent stay, and so
        // do extra ones on classes and methods, so the comparison below still fails for those, and
        // for anything sent that did not come back.
        return !sentFacts.contains(fact) && fact.find("/PROPERTY") != std::string::npos &&
               fact.find("/QUALIFIER") != std::string::npos;
    });
    EXPECT_THAT(readFacts, testing::ContainerEq(sentFacts));
    expectNameOrder(read, "PROPERTY");
    expectNameOrder(read, "METHOD");
    for (const XmlElement* method : read.findAll("METHOD")) expectNameOrder(*method, "PARAMETER");
}

std::string getClass(CimClient& client, std::string_view className) {
    const CimAnswer answer = client.call("GetClass", {{"ClassName", xml::className(className)}});
    // These expectations do not end the function, so after a failure the caller still receives the
    // body, whatever it holds.
    EXPECT_EQ(cimXmlProblems(answer.body), "");
    EXPECT_EQ(answer.code(), 0) << answer.body;
    return answer.body;
}

}  // namespace kelvor::test
