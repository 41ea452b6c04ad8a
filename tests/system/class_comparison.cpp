#include "class_comparison.h"

#include <gmock/gmock.h>

#include <set>

#include "ozmlib/text.h"
#include "support/cimxml/cim_xml.h"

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
            if (child.name == "VALUE.ARRAY") text += '\n';
            if (element["TYPE"].starts_with("real")) {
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
    const std::string place = owner + '/' + element.name + ' ' + lowered(element["NAME"]);
    facts.insert(xml::join(place, ": ", element["TYPE"], element["REFERENCECLASS"], element["SUPERCLASS"],
                           " = ", valueOf(element)));
    for (const XmlElement& child : element.children) {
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
        if (member.name.starts_with(memberKind)) names.push_back(member["NAME"]);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), CaseBlindLess()))
        << memberKind << " of " << owner["NAME"];
}

/// The child of that kind and name, ignoring case, or NULL.
const XmlElement* childNamed(const XmlElement* owner, std::string_view kind, const std::string& name) {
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
        const bool inherited = !childNamed(local, "QUALIFIER", qualifier["NAME"]);
        EXPECT_EQ(qualifier["PROPAGATED"], inherited ? "true" : "false") << place << " " << qualifier["NAME"];
    }
}

bool isMember(const XmlElement& element) {
    return element.name.starts_with("PROPERTY") || element.name == "METHOD";
}

}  // namespace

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
            if (qualifier.name != "QUALIFIER" || !expected.empty()) continue;
            if (lowered(qualifier["NAME"]) == "embeddedobject") expected = "object";
            if (lowered(qualifier["NAME"]) == "embeddedinstance") expected = "instance";
        }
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
        return !sentFacts.contains(fact) && fact.find("/PROPERTY") != std::string::npos &&
               fact.find("/QUALIFIER") != std::string::npos;
    });
    EXPECT_THAT(readFacts, testing::ContainerEq(sentFacts));
    expectNameOrder(read, "PROPERTY");
    expectNameOrder(read, "METHOD");
    for (const XmlElement* method : read.findAll("METHOD")) expectNameOrder(*method, "PARAMETER");
}

}  // namespace kelvor::test
