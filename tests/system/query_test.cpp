// ExecQuery from the wire to the example provider's filter.
#include <gmock/gmock.h>

#include "cimapi/return_code.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

class Query : public testing::Test {
protected:
    Query() { server_.loadExample(); }

    CimAnswer run(std::string_view query, std::string_view language = "DMTF:CQL") const {
        return server_.client().call("ExecQuery",
                                     {{"QueryLanguage", xml::value(language)}, {"Query", xml::value(query)}});
    }

    /// The names of the devices found.
    std::string matches(std::string_view query) const {
        const CimAnswer answer = run(query);
        EXPECT_EQ(cimXmlProblems(answer.body), "");
        const XmlElement document = answer.xml();
        std::string names;
        for (const XmlElement* property : document.findAll("PROPERTY")) {
            if ((*property)["NAME"] == "Name") names += property->find("VALUE").text + ' ';
        }
        return names;
    }

    RunningServer server_;
};

TEST_F(Query, FiltersAClassAndItsSubclasses) {
    EXPECT_EQ(matches("SELECT * FROM Example_Device WHERE Watts > 100 AND Enabled = TRUE"), "cpu0 fan1 ");
    EXPECT_EQ(matches("SELECT Name FROM Example_Fan f WHERE f.Speed * 2 > 3000 OR Name = 'fan0'"),
              "fan0 fan1 ");
    EXPECT_EQ(matches("SELECT * FROM Example_Device WHERE Model = 'none'"), "");
}

TEST_F(Query, RefusesWhatItCannotRunAndSurvivesAnySize) {
    const std::string select = "SELECT * FROM Example_Device WHERE ";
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
    for (int i = 0; i < 100'000; ++i) longQuery += " OR 1 = 2";
    EXPECT_EQ(matches(longQuery), "disk0 ");
}

}  // namespace
}  // namespace kelvor::test
