// An instance that a WHERE clause is tested against: answers the engine's questions about it.
#pragma once

#include <array>

#include "cimapi.h"
#include "ozmcql.h"
#include "schema.h"

namespace kelvor::query {

class Candidate {
public:
    Candidate(const CIMInstance& instance, Schema& schema) : instance_(instance), schema_(schema) {}

    /// Serves while the candidate lives.
    OZMCQLEVALCONTEXT context() { return {this, isA, propertyType, propertyValue}; }

private:
    /// A place in an array, which is a linked list.
    struct Cursor {
        const CIMList* array = nullptr;
        const CIMList* node = nullptr;
        int32_t index = 0;
    };

    static OZMERROR isA(OZMCQLPARSER* parser, const OZMVARIANT* value, const OZMCQLSYMBOL* classSymbol);
    static OZMERROR propertyType(OZMCQLPARSER* parser, const OZMCQLSYMBOL* symbol, const OZMCQLSYMBOL* member,
                                 uint16_t* type);
    static OZMERROR propertyValue(OZMCQLPARSER* parser, const OZMCQLSYMBOL* symbol,
                                  const OZMCQLSYMBOL* member, OZMVARIANT* result);

    OZMERROR find(const OZMCQLSYMBOL& symbol, const OZMCQLSYMBOL* member, const CIMValue*& value) const;
    const CIMValue* elementAt(const CIMValue* value, int32_t index);

    const CIMInstance& instance_;
    Schema& schema_;
    std::array<Cursor, 2> cursors_;  ///< A comparison walks two arrays at most. The latest is in front.
};

}  // namespace kelvor::query
