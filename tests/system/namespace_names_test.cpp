// The names that CreateInstance of CIM_Namespace takes for a new namespace.
#include <gmock/gmock.h>

#include "cimapi/return_code.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

// Tries names one by one against a running server: createNamespace sends the request, and the test
// checks the XML of the answer, its code and then the namespace itself through
// EnumerateClassNames. An accepted name must open a namespace that a second client can use. A
// refused one must come back with CIM_ERR_INVALID_PARAMETER and the exact text of its reason, and
// must leave no namespace behind.
CimAnswer createNamespace(CimClient& client, std::string_view name) {
    return client.call(
        "CreateInstance",
        {{"NewInstance", xml::instance("CIM_Namespace", xml::property("Name", "string", name))}});
}

// sent and name differ where the request holds a character reference: it carries the reference to
// character 160, while the server, and so its message, has U+00A0 itself.
struct Refused {
    std::string sent;  ///< As the request writes it.
    std::string name;  ///< As the server reads it.
    std::string reason;
};

TEST(NamespaceNames, ANewNamespaceIsNamedByNonEmptyPartsWithoutSpacesControlsOrColons) {
    RunningServer server;
    server.loadExample();
    CimClient client = server.client();

    for (const std::string name : {"root/x-y_z.1", "root/größe", "Root/Cimv2/Interop", "a"}) {
        SCOPED_TRACE(name);
        const CimAnswer created = createNamespace(client, name);
        EXPECT_EQ(cimXmlProblems(created.body), "");
        EXPECT_EQ(created.code(), 0) << created.body;
        EXPECT_EQ(server.client(name).call("EnumerateClassNames").code(), 0);
    }

    const std::string empty = "one of its parts is empty";
    const std::string space = "it holds white space";
    const std::string control = "it holds a control character";
    // The first name has both an empty part and a space and is refused for the former, which fixes
    // the order of those checks.
    const Refused refusals[] = {
        {"root//bad name", "root//bad name", empty},
        {"root/", "root/", empty},
        {"/x", "/x", empty},
        {"//root/example2", "//root/example2", empty},
        {"a b", "a b", space},
        {"a&#160;b", "a\u00A0b", space},
        {"root/&#x3000;", "root/\u3000", space},
        {"a&#9;b", "a\tb", control},
        {"a&#x85;b", "a\u0085b", control},
        {"root/x:y", "root/x:y", "it holds a ':'"},
    };
    for (const Refused& refused : refusals) {
        SCOPED_TRACE(refused.sent);
        const CimAnswer answer = createNamespace(client, refused.sent);
        EXPECT_EQ(cimXmlProblems(answer.body), "");
        EXPECT_EQ(answer.code(), CIM_ERR_INVALID_PARAMETER);
        EXPECT_EQ(XmlElement::parse(answer.body).find("ERROR")["DESCRIPTION"],
                  "'" + refused.name + "' is no valid namespace name: " + refused.reason);
        EXPECT_EQ(server.client(refused.name).call("EnumerateClassNames").code(), CIM_ERR_INVALID_NAMESPACE);
    }
}

}  // namespace
}  // namespace kelvor::test
