// The values of the header CIMObject, before they are percent-encoded.
#pragma once

#include <string>

#include "cimapi.h"

namespace kelvor::cimxml {

/// For an intrinsic call: root/cimv2, of the same components as in the document.
std::string nameSpaceText(const CIMObjectPath& path);

/// For an extrinsic call: root/cimv2:Class.Name="text",Number=7
std::string objectPathText(const CIMObjectPath& path);

}  // namespace kelvor::cimxml
