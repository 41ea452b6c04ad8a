// ExecQuery and the enumeration of instances, from the wire to the example provider.
#include <gmock/gmock.h>

#include <algorithm>

#include "cimapi/return_code.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

// Runs queries and enumerations over CIM-XML against a server of its own for each test, and
// reduces the answers to short strings that a table can state. run sends ExecQuery; matches keeps
// the names of the devices found, and shapesOf the keys and property names of the instances. Both
// turn a refusal into the word error and its code, so a failing case shows why. TypedQuery adds
// the class Test_Typed, whose instances come from a provider, to compare values of the CIM types.
class Query : public testing::Test {
protected:
    Query() { server_.loadExample(); }

    CimAnswer run(std::string_view query, std::string_view language = "DMTF:CQL") const {
        // Queries contain signs such as less-than, which XML takes as markup unless they are
        // escaped.
        return server_.client().call("ExecQuery", {{"QueryLanguage", xml::value(language)},
                                                   {"Query", xml::value(xml::escaped(query))}});
    }

    /// The names of the devices found, or the code of the refusal.
    std::string matches(std::string_view query) const {
        const CimAnswer answer = run(query);
        EXPECT_EQ(cimXmlProblems(answer.body), "");
        if (answer.code() != CIM_ERR_SUCCESS) return "error " + std::to_string(answer.code());
        const XmlElement document = answer.xml();
        std::string names;
        for (const XmlElement* property : document.findAll("PROPERTY")) {
            // A space follows each name, also the last, so the expected strings end in one, and no
            // match gives the empty string.
            if ((*property)["NAME"] == "Name") names += property->find("VALUE").text + ' ';
        }
        return names;
    }

    RunningServer server_;
};

TEST_F(Query, FiltersAClassAndItsSubclasses) {
    // fan1 is an Example_Fan, so it shows that a query on the base class reaches its subclass.
    EXPECT_EQ(matches("SELECT * FROM Example_Device WHERE Watts > 100 AND Enabled = TRUE"), "cpu0 fan1 ");
    // fan1 passes by its speed, which must be above 1500, and fan0 by its name.
    EXPECT_EQ(matches("SELECT Name FROM Example_Fan f WHERE f.Speed * 2 > 3000 OR Name = 'fan0'"),
              "fan0 fan1 ");
    EXPECT_EQ(matches("SELECT * FROM Example_Device WHERE Model = 'none'"), "");
}

/// For each instance answered: the key of its path, and the names of its properties in name order.
std::string shapesOf(const CimAnswer& answer) {
    if (answer.code() != CIM_ERR_SUCCESS) return "error " + std::to_string(answer.code());
    std::string shapes;
    const XmlElement document = answer.xml();
    // ExecQuery answers with the first element and EnumerateInstances with the second, so one
    // function reads both.
    std::vector<const XmlElement*> objects = document.findAll("VALUE.OBJECTWITHPATH");
    if (objects.empty()) objects = document.findAll("VALUE.NAMEDINSTANCE");
    for (const XmlElement* object : objects) {
        shapes += object->find("INSTANCENAME").find("KEYVALUE").text + ":";
        std::vector<std::string> names;
        for (const XmlElement* property : object->find("INSTANCE").findAll("PROPERTY"))
            names.push_back((*property)["NAME"]);
        // Makes the result independent of the order in which the server sends the properties.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) shapes += " " + name;
        shapes += "; ";
    }
    return shapes;
}

TEST_F(Query, AnswersEachInstanceWithWhatItSelectsAndItsPath) {
    const std::string all = "Enabled Model Name Speed Watts";
    // A property comes back under the name that its class gives it: speed is answered as Speed,
    // and so is f.Speed AS s. A star brings in the full set, so a Name before it changes nothing.
    const std::pair<std::string, std::string> cases[] = {
        {"SELECT Watts FROM Example_Device WHERE Watts > 100", "cpu0: Watts; gpu0: Watts; fan1: Watts; "},
        {"SELECT speed, Name FROM Example_Fan WHERE Watts > 100", "fan1: Name Speed; "},
        {"SELECT f.Speed AS s FROM Example_Fan f WHERE Name = 'fan0'", "fan0: Speed; "},
        {"SELECT * FROM Example_Fan WHERE Name = 'fan0'", "fan0: " + all + "; "},
        {"SELECT f.* FROM Example_Fan f WHERE Name = 'fan0'", "fan0: " + all + "; "},
        {"SELECT Name, * FROM Example_Fan WHERE Name = 'fan0'", "fan0: " + all + "; "},
        // What the WHERE clause tests need not be selected.
        {"SELECT Model FROM Example_Device WHERE Watts = 8 AND Enabled", "disk0: Model; "},
    };
    for (const auto& [query, shapes] : cases) EXPECT_EQ(shapesOf(run(query)), shapes) << query;
}

TEST_F(Query, AnEnumerationWithoutDeepInheritanceShowsEachInstanceAsTheNamedClass) {
    const std::string device = "Enabled Model Name Watts";
    const std::string fan = "Enabled Model Name Speed Watts";
    // Builds the five devices in the order expected from the server; the two fans get a list of
    // their own, because they alone have Speed.
    const auto devices = [](const std::string& shown, const std::string& fans) {
        return "cpu0: " + shown + "; gpu0: " + shown + "; disk0: " + shown + "; fan0: " + fans +
               "; fan1: " + fans + "; ";
    };
    // With DeepInheritance FALSE a fan asked for as Example_Device loses Speed, which its own
    // class adds; asked for as Example_Fan it keeps it.
    const struct {
        const char* className;
        const char* deep;
        std::string shapes;
    } cases[] = {
        {"Example_Device", "FALSE", devices(device, device)},
        {"Example_Device", "TRUE", devices(device, fan)},
        {"Example_Fan", "FALSE", "fan0: " + fan + "; fan1: " + fan + "; "},
    };
    for (const auto& [className, deep, shapes] : cases) {
        const CimAnswer answer =
            server_.client().call("EnumerateInstances", {{"ClassName", xml::className(className)},
                                                         {"DeepInheritance", xml::value(deep)},
                                                         {"LocalOnly", xml::value("FALSE")}});
        EXPECT_EQ(cimXmlProblems(answer.body), "");
        EXPECT_EQ(shapesOf(answer), shapes) << className << " " << deep;
    }
}

TEST_F(Query, RefusesWhatItCannotRunAndSurvivesAnySize) {
    const std::string select = "SELECT * FROM Example_Device WHERE ";
    // Bad syntax, an unknown property, a string compared with a number and an unknown class count
    // as invalid queries, while a join is refused as not supported. The last case nests 100,000
    // parentheses and has to be refused with the server still running.
    const std::pair<std::string, uint32_t> cases[] = {
        {select + "Watts >", CIM_ERR_INVALID_QUERY},
        {select + "Volts > 1", CIM_ERR_INVALID_QUERY},
        {select + "Name > 1", CIM_ERR_INVALID_QUERY},
        {"SELECT * FROM Example_Absent", CIM_ERR_INVALID_QUERY},
        {"SELECT * FROM Example_Device, Example_Cools", CIM_ERR_NOT_SUPPORTED},
        {select + std::string(100'000, '(') + "1 = 1" + std::string(100'000, ')'), CIM_ERR_INVALID_QUERY},
    };
    for (const auto& [query, code] : cases) EXPECT_EQ(run(query).code(), code) << query.substr(0, 80);
    EXPECT_EQ(run(select + "Watts > 1", "SQL").code(), CIM_ERR_QUERY_LANGUAGE_NOT_SUPPORTED);

    std::string longQuery = select + "Watts = 8";
    // A flat chain of this length must run, unlike the nesting above. The added terms are false,
    // so Watts = 8 alone decides and finds disk0.
    for (int i = 0; i < 100'000; ++i) longQuery += " OR 1 = 2";
    EXPECT_EQ(matches(longQuery), "disk0 ");
}

/// Test_Typed has a property of every CIM type (not one named B, which is the binary number 0), which its
/// provider's instance "full" fills and its instance "nulls" leaves null.
class TypedQuery : public Query {
protected:
    TypedQuery() {
        // The Provider qualifier ties the class to the provider that answers its queries, and Name
        // is its key.
        std::string members =
            xml::qualifier("Provider", "string", "TestTypedQueryProvider") +
            xml::element("PROPERTY", "NAME='Name' TYPE='string'", xml::qualifier("Key", "boolean", "true"));
        // The names and types have to match the table in typedInstance, which sets these
        // properties.
        const std::pair<const char*, const char*> properties[] = {
            {"U8", "uint8"},   {"S8", "sint8"},   {"U16", "uint16"},   {"S16", "sint16"},
            {"U32", "uint32"}, {"S32", "sint32"}, {"U64", "uint64"},   {"S64", "sint64"},
            {"R32", "real32"}, {"R64", "real64"}, {"Flag", "boolean"}, {"C", "char16"},
            {"S", "string"},   {"E", "string"},   {"D", "datetime"},   {"I", "datetime"}};
        for (const auto& [name, type] : properties)
            members += xml::element("PROPERTY", xml::join("NAME='", name, "' TYPE='", type, "'"), "");
        members += xml::element("PROPERTY.ARRAY", "NAME='A' TYPE='uint32'", "");
        server_.client().define(xml::cimClass("Test_Typed", members)).orThrow();
    }
};

TEST_F(TypedQuery, DecidesEveryTypeAndNullAsTheQueryLanguageDoes) {
    // D is 11:00 UTC, so it equals 11:00 at +000 and lies one microsecond before 10:30:00.000001
    // at -030. A plain comparison with the array holds if one element fits, so A = 2 is true for
    // 1, 2, 3. Comparing a null gives neither true nor false: NOT (U8 = 5) finds "full" alone, yet
    // "nulls" passes where the other operand settles the result, as in OR TRUE.
    const std::pair<const char*, const char*> cases[] = {
        // One row for each type.
        {"U8 = 200 AND S8 = -100 AND U16 = 60000 AND S16 < -29999", "full "},
        {"U32 = 4000000000 AND S32 = -2000000000 AND U64 = 4294967296 AND S64 < -5000000000", "full "},
        {"R32 = 0.5 AND R64 > 2.2 AND Flag = TRUE AND Flag", "full "},
        {"C = 'A' AND C < 'B' AND C <> 'AB'", "full "},
        {"S = 'OK' AND E = '' AND E <> 'OK' AND E IS NOT NULL", "full "},
        {"D = '20240229110000.000000+000' AND D < '20240229103000.000001-030'", "full "},
        {"D >= '20240229120000.000000+060' AND NOT D > '20240229120000.000000+060'", "full "},
        {"I > '00000000235959.999999:000' AND I = '00000001000000.000000:000'", "full "},
        {"A = 2 AND EVERY A < 4 AND ANY A = 3", "full "},
        // The whole value is the truth.
        {"U64 AND R32 AND R64 AND U8", "full "},
        {"NOT U64 OR NOT R64", ""},
        // Null is neither equal nor unequal, and NOT does not turn that into true.
        {"U8 IS NULL AND E IS NULL AND D IS NULL AND A IS NULL AND C IS NULL AND Flag IS NULL", "nulls "},
        {"U8 IS NOT NULL AND A IS NOT NULL", "full "},
        {"NOT U8 = 200", ""},
        {"NOT (U8 = 5)", "full "},
        {"U8 = 5 OR NOT (U8 = 5)", "full "},
        {"S = 'OK' OR NOT (S = 'OK')", "full "},
        {"U8 = 1 OR TRUE", "full nulls "},
        {"NOT (D = '20240229110000.000000+000' AND FALSE)", "full nulls "},
        {"S IS NULL OR S = 'OK'", "full nulls "},
        {"NOT ANY A = 5", "full "},
        {"NOT EVERY A = 1", "full "},
        {"U8 = U8", "full "},
        {"NOT Flag", ""},
        {"NOT (Flag = FALSE)", "full "},
    };
    for (const auto& [condition, found] : cases)
        EXPECT_EQ(matches(std::string("SELECT * FROM Test_Typed WHERE ") + condition), found) << condition;
}

TEST_F(TypedQuery, RefusesComparisonsOfValuesThatDoNotFitAndNamesTheProperty) {
    // D is a point in time, so an interval does not compare with it on either side, and 'noon' is
    // no datetime. C does not compare with a number, and the string S is refused an order, though
    // C < 'B' is accepted above.
    const std::pair<const char*, const char*> cases[] = {
        {"D = I", "Property D"},
        {"D = 'noon'", "Property D"},
        {"'00000001000000.000000:000' < D", "Property D"},
        {"C = 65", "Property C"},
        {"S < 'x'", "Property S"},
    };
    for (const auto& [condition, named] : cases) {
        const CimAnswer answer = run(std::string("SELECT * FROM Test_Typed WHERE ") + condition);
        EXPECT_EQ(answer.code(), CIM_ERR_INVALID_QUERY) << condition;
        EXPECT_THAT(answer.body, testing::HasSubstr(named)) << condition;
    }
}

}  // namespace
}  // namespace kelvor::test
