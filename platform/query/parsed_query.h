// A query that has been parsed for one namespace.
#pragma once

#include <string_view>

#include "cimapi.h"
#include "ozmcql.h"
#include "schema.h"

namespace kelvor::query {

/// Holds nothing but collector memory. One thread at a time evaluates it.
class ParsedQuery {
public:
    explicit ParsedQuery(std::u16string_view nameSpace) : schema_(nameSpace) {}
    ParsedQuery(const ParsedQuery&) = delete;
    ParsedQuery& operator=(const ParsedQuery&) = delete;

    /// Comes first, and once.
    ReturnCode* parse(const CIMString& text);

    std::u16string_view nameSpace() const { return schema_.nameSpace(); }
    CIMList* fromPaths() const { return fromPaths_.get(); }
    /// The names of the selected properties; NULL when the list selects all.
    CIMList* selectedNames() const { return selectedNames_.get(); }

    ReturnCode* evaluate(const CIMInstance& instance, bool& matches);

private:
    OZMERROR listFromClasses();
    OZMERROR listSelectedNames();
    OZMERROR test(const CIMInstance& instance, bool& matches);
    ReturnCode* refusedComparison() const;

    Schema schema_;
    Owned<OZMCQLPARSER, ozmCQLDestroyParser> parser_;
    gc::Vector<const OZMCQLSYMBOL*> fromClasses_;
    OwnedList<CIMObjectPath> fromPaths_;
    OwnedList<CIMString> selectedNames_;
};

}  // namespace kelvor::query
