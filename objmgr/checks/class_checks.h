#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// Whether a class may be stored: its names are well formed (checkElementNames), its references lead
/// to classes that exist, it is a consistent subclass of its superclass, and its qualifiers match their
/// declarations. The first failure is the answer. The class stays as it is, except that a reference's
/// path gets its namespace if it has none.
ReturnCode* checkNewClass(CIMClass* newClass);

}  // namespace kelvor::objmgr
