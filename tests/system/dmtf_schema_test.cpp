// The whole DMTF schema, in and out of the real server.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "class_comparison.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::ContainerEq;
using Names = std::set<std::string>;

constexpr char kNamespace[] = "root/cimv2";

/// What the schema says by itself, without the server.
class SchemaModel {
public:
    // Reads the same texts that the server is given. The name is copied into order before the
    // parsed element is moved into the map, and that copy serves as the key.
    SchemaModel() {
        for (const std::string& text : dmtfSchema().classes) {
            XmlElement parsed = XmlElement::parse(text);
            order.push_back(parsed["NAME"]);
            classes.emplace(order.back(), std::move(parsed));
        }
        for (const std::string& text : dmtfSchema().qualifierTypes) {
            const XmlElement declaration = XmlElement::parse(text);
            // A declaration without the attribute is not restricted, since the DTD makes true the
            // default of TOSUBCLASS.
            if (declaration["TOSUBCLASS"] == "false") restricted.insert(declaration["NAME"]);
        }
    }

    // Walks up by SUPERCLASS until a class has none, so the class itself comes first. The pointers
    // lead into classes and hold as long as this model does. A name that the schema lacks makes
    // at() throw.
    Lineage lineageOf(std::string name) const {
        Lineage lineage;
        for (; !name.empty(); name = (*lineage.back())["SUPERCLASS"]) lineage.push_back(&classes.at(name));
        return lineage;
    }

    // A class counts as its own ancestor. The walk ends with false at the empty SUPERCLASS of a
    // root class. Names are compared exactly, case included.
    bool isA(const std::string& name, const std::string& ancestor) const {
        return !name.empty() && (name == ancestor || isA(classes.at(name)["SUPERCLASS"], ancestor));
    }

    /// The class at each end of an association, by role.
    std::map<std::string, std::string> endsOf(const std::string& name) const {
        if (name.empty()) return {};
        // The inherited ends come first and the class's own are written over them, so a reference
        // that a subclass narrows replaces the inherited one of the same role and does not add a
        // second end.
        auto ends = endsOf(classes.at(name)["SUPERCLASS"]);
        for (const XmlElement* end : classes.at(name).findAll("PROPERTY.REFERENCE"))
            ends[(*end)["NAME"]] = (*end)["REFERENCECLASS"];
        return ends;
    }

    /// The associations in which a class can take part, and the classes at their other ends.
    std::pair<Names, Names> neighboursOf(const std::string& name) const {
        Names associations;
        Names farEnds;
        for (const std::string& association : order) {
            const auto ends = endsOf(association);
            for (const auto& [role, nearEnd] : ends) {
                for (const auto& [otherRole, farEnd] : ends) {
                    // The class must fit the near end, itself or through an ancestor, and each
                    // other role is then a far end. With roles A, B and C and a class that fits
                    // only A, the far ends are those of B and C. If it fits both ends of an
                    // association, both classes go in.
                    if (otherRole == role || !isA(name, nearEnd)) continue;
                    associations.insert(association);
                    farEnds.insert(farEnd);
                }
            }
        }
        return {associations, farEnds};
    }

    // The names as the schema lists them. The test deletes in the reverse of this order, the class
    // defined last going first.
    std::vector<std::string> order;
    std::map<std::string, XmlElement> classes;
    /// The qualifier types that stay with the element that carries them.
    QualifierNames restricted;
};

// A violation of the DTD is reported, but the answer is parsed and returned all the same, so that
// the test can go on to compare it.
XmlElement validAnswer(const CimAnswer& answer) {
    EXPECT_EQ(cimXmlProblems(answer.body), "");
    return answer.xml();
}

/// The NAME of each element of that name, in the order of the answer.
std::vector<std::string> namesInOrder(const CimAnswer& answer, std::string_view elementName) {
    std::vector<std::string> names;
    // Kept in a variable because the elements that findAll answers point into it.
    const XmlElement document = validAnswer(answer);
    for (const XmlElement* element : document.findAll(elementName)) names.push_back((*element)["NAME"]);
    return names;
}

// Drops order and repetitions. Where a repeated name would be a fault, the test takes
// namesInOrder.
Names namesIn(const CimAnswer& answer, std::string_view elementName) {
    const std::vector<std::string> names = namesInOrder(answer, elementName);
    return Names(names.begin(), names.end());
}

/// The properties that carry the attribute EmbeddedObject, and those that carry either qualifier.
size_t embeddedObjectsIn(const XmlElement& cimClass) {
    // The prefix takes in arrays and references as well as plain properties.
    return std::ranges::count_if(cimClass.children, [](const XmlElement& property) {
        return property.name.starts_with("PROPERTY") && !property["EmbeddedObject"].empty();
    });
}

// A property counts once however many such qualifiers it has. Those of methods and parameters are
// left out, as they are in embeddedObjectsIn, so that the two numbers can be compared.
size_t embeddedQualifiersIn(const XmlElement& cimClass) {
    return std::ranges::count_if(cimClass.children, [](const XmlElement& property) {
        return property.name.starts_with("PROPERTY") &&
               std::ranges::any_of(property.children, [](const XmlElement& qualifier) {
                   return qualifier.name == "QUALIFIER" && qualifier["NAME"].starts_with("Embedded");
               });
    });
}

TEST(DmtfSchema, LoadsReadsBackAfterARestartAndDeletes) {
    SKIP_WITHOUT_DMTF_DATA();
    const SchemaModel model;
    // The model is the measure for all that follows, so an incomplete one must end the test here.
    ASSERT_EQ(model.order.size(), 1631U);

    RunningServer server;
    server.loadDmtfSchema(kNamespace);
    // From here on every answer comes from what was stored, not from what the loading server still
    // had in memory.
    ASSERT_EQ(server.stop(), 0);
    server.start();
    CimClient client = server.client(kNamespace);

    EXPECT_EQ(namesIn(client.call("EnumerateQualifiers"), "QUALIFIER.DECLARATION").size(), 70U);
    // As a compiler that loads the same file twice does, while classes use them.
    for (const std::string& declaration : dmtfSchema().qualifierTypes) {
        EXPECT_EQ(client.define(declaration).code(), 0) << declaration.substr(0, 60);
    }
    size_t embedded = 0;
    size_t sentEmbedded = 0;
    for (const auto& [name, sent] : model.classes) {
        const XmlElement local =
            validAnswer(client.call("GetClass", {{"ClassName", xml::className(name)}})).find("CLASS");
        expectReadBack(sent, local);
        const XmlElement deep = validAnswer(client.call("GetClass", {{"ClassName", xml::className(name)},
                                                                     {"LocalOnly", xml::value("FALSE")}}))
                                    .find("CLASS");
        expectPropagationMarks(local, deep);
        expectInheritedQualifiers(model.lineageOf(name), model.restricted, deep);
        expectEmbeddedObjectMarks(deep);
        embedded += embeddedObjectsIn(local);
        sentEmbedded += embeddedQualifiersIn(sent);
        // The comparisons above go on after a failure. This stops at the first class that is wrong
        // and names it, before hundreds of others follow.
        ASSERT_FALSE(HasFailure()) << name;
    }
    // Counted in the local answers, because the deep ones repeat inherited properties and would
    // exceed what was sent.
    EXPECT_EQ(embedded, sentEmbedded);
    // Without this, two counts of zero would agree.
    EXPECT_GT(embedded, 0U);

    const xml::Parameters deep = {{"DeepInheritance", xml::value("TRUE")}};
    EXPECT_THAT(namesIn(client.call("EnumerateClasses", deep), "CLASS"),
                ContainerEq(Names(model.order.begin(), model.order.end())));

    const auto [associations, farEnds] = model.neighboursOf("CIM_ComputerSystem");
    const xml::Parameters ofComputerSystem = {{"ObjectName", xml::className("CIM_ComputerSystem")}};
    // Each class once, though many associations lead to the same one, and the classes come in the
    // order of their names.
    const struct {
        const char* operation;
        const char* element;
        const Names& expected;
    } queries[] = {
        {"References", "CLASS", associations},
        {"ReferenceNames", "CLASSNAME", associations},
        {"Associators", "CLASS", farEnds},
        {"AssociatorNames", "CLASSNAME", farEnds},
    };
    std::map<std::string, std::vector<std::string>> answered;
    for (const auto& [operation, element, expected] : queries) {
        // The names are kept under the operation, for the comparison between operations after the
        // loop.
        const std::vector<std::string>& names = answered[operation] =
            namesInOrder(client.call(operation, ofComputerSystem), element);
        EXPECT_THAT(Names(names.begin(), names.end()), ContainerEq(expected)) << operation;
        // The set above hides repetitions; a class that was answered twice shows only in this
        // count.
        EXPECT_EQ(names.size(), expected.size()) << operation;
    }
    EXPECT_EQ(answered["Associators"], answered["AssociatorNames"]);
    EXPECT_EQ(answered["References"], answered["ReferenceNames"]);

    for (auto name = model.order.rbegin(); name != model.order.rend(); ++name) {
        // The code is not compared here. A class that was not deleted shows in the enumeration
        // below, which must be empty.
        validAnswer(client.call("DeleteClass", {{"ClassName", xml::className(*name)}}));
    }
    EXPECT_EQ(namesIn(client.call("EnumerateClassNames", deep), "CLASSNAME"), Names());
    EXPECT_EQ(server.stop(), 0);
}

}  // namespace
}  // namespace kelvor::test
