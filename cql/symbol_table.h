// The classes and properties that a statement mentions, in the order of its text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmcql.h"
#include "ozmlib/collector.h"

namespace kelvor::cql {

class SymbolTable {
public:
    static constexpr size_t kSlots = 64;

    /// The address lasts as long as the table.
    OZMCQLSYMBOL* enter(const OZMCQLSYMBOL& symbol);

    /// Notes that member was written as "prefix.member". Whether the prefix is a property that holds an
    /// object, or only names a FROM class, cannot be told before the FROM clause has been read.
    void notePrefix(OZMCQLSYMBOL& prefix, OZMCQLSYMBOL& member);

    /// Settles the prefixes and has the parser's callbacks check the symbols. False when one is refused
    /// or ambiguous, or when there are more symbols than slots.
    bool parseValidateSymbols(OZMCQLPARSER& parser);

    /// Over the symbols that have exactly these flags.
    OZMERROR ozmcqlSymTabEnumerate(uint32_t flags, OZMENUMERATOR** enumerator);

private:
    struct Prefixed {
        OZMCQLSYMBOL* prefix;
        OZMCQLSYMBOL* member;
    };

    bool validateClasses(OZMCQLPARSER& parser);
    const OZMCQLSYMBOL* findFromClass(const char16_t* name) const;
    void bindPrefixes();
    void validateProperties(OZMCQLPARSER& parser);
    bool parseResolveProperty(OZMCQLPARSER& parser, OZMCQLSYMBOL& property) const;
    bool ozmCQLAreAllSymbolsValid() const;

    gc::Deque<OZMCQLSYMBOL> symbols_;  ///< One without flags takes no slot.
    gc::Vector<Prefixed> prefixed_;
};

}  // namespace kelvor::cql
