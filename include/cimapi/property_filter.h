// Inline only, and left out of cimapi.h: few files need it.
#pragma once

#include <algorithm>
#include <string_view>

#include "cimapi/conveniences.h"
#include "ozmlib/collector.h"

namespace kelvor {

/// The property list of a request, ready to be asked about many properties: a client chooses how long
/// the list is. NULL admits every property. The list must outlive the filter.
class PropertyFilter {
public:
    /// Throws std::bad_alloc.
    explicit PropertyFilter(const CIMList* names) : names_(names) {
        for (const CIMString* name : elements<CIMString>(names)) sorted_.push_back(viewOf(name));
        std::sort(sorted_.begin(), sorted_.end(), CaseBlindLess());
    }

    const CIMList* names() const { return names_; }

    bool admits(std::u16string_view name) const {
        return !names_ || std::binary_search(sorted_.begin(), sorted_.end(), name, CaseBlindLess());
    }

private:
    const CIMList* names_;
    gc::Vector<std::u16string_view> sorted_;
};

}  // namespace kelvor
