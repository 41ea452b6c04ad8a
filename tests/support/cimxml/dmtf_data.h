// The DMTF's schema and DTD, from the folder that KELVOR_DMTF_DIR names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#define SKIP_WITHOUT_DMTF_DATA() \
    if (!::kelvor::test::haveDmtfData()) GTEST_SKIP() << "KELVOR_DMTF_DIR does not name the DMTF's data"

namespace kelvor::test {

bool haveDmtfData();

/// CIM-XML elements, in an order in which they can be created.
struct DmtfSchema {
    std::vector<std::string> qualifierTypes;  ///< <QUALIFIER.DECLARATION>
    std::vector<std::string> classes;         ///< <CLASS>
};

/// Empty without the data.
const DmtfSchema& dmtfSchema();

/// What is wrong with a CIM-XML document; empty when it is well formed and, if the data is there,
/// valid against the DTD.
std::string cimXmlProblems(std::string_view document);

}  // namespace kelvor::test
