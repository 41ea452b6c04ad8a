/*
 * Collects the symbols of a statement while it is parsed, then ties them to the FROM classes and
 * has the parser's callbacks confirm them. The flags of a symbol carry its state from step to
 * step: validation adds a bit, binding removes one or sets all to 0, and enumeration selects by
 * the exact combination. Classes must be validated before prefixes are bound, and prefixes bound
 * before properties are resolved, because each step uses what the one before wrote into the
 * symbols.
 */
#include "symbol_table.h"

#include <algorithm>

#include "ozmlib/text.h"

namespace kelvor::cql {
namespace {

void takeClass(OZMCQLSYMBOL& property, const OZMCQLSYMBOL& fromClass) {
    property.reservedForClass = fromClass.reservedForClass;
    property.nameSpace = fromClass.nameSpace;
    property.className = fromClass.className;
}

// Must hold at least one symbol: next compares current + 1 with the size, and getItem reads
// without a check. At the end the cursor stays on the last symbol.
struct SymbolCursor {
    gc::Vector<OZMCQLSYMBOL*> symbols;
    size_t current = 0;

    OZMERROR first() {
        current = 0;
        return OZMERROR_SUCCESS;
    }

    OZMERROR next() {
        if (current + 1 == symbols.size()) return OZMERROR_AT_END;
        ++current;
        return OZMERROR_SUCCESS;
    }

    // Hands out the address of the symbol, not a copy, so the symbol still belongs to the
    // statement.
    OZMERROR getItem(void* buffer, uint32_t size) const {
        if (size < sizeof(OZMCQLSYMBOL*)) return OZMERROR_BUFFER_TOO_SMALL;
        *static_cast<OZMCQLSYMBOL**>(buffer) = symbols[current];
        return OZMERROR_SUCCESS;
    }
};

/// A move to the last or the previous symbol finds nothing.
OZMERROR moveForwardOnly(OZMENUMERATOR* enumerator, void* cursor, OZMEnumMove operation, uint32_t* position) {
    if (operation != OZMEnumMove::First && operation != OZMEnumMove::Next) return OZMERROR_NOT_FOUND;
    return kCursorFuncs<SymbolCursor>.move(enumerator, cursor, operation, position);
}

}  // namespace

// The address is kept by others, such as the pairs in prefixed_, so the container must not move
// its elements as it grows.
OZMCQLSYMBOL* SymbolTable::enter(const OZMCQLSYMBOL& symbol) {
    return &symbols_.emplace_back(symbol);
}

// Whether a prefix names a class or an embedded object cannot be told yet: in SELECT d.Name FROM
// Disk d, the alias appears after its use.
void SymbolTable::notePrefix(OZMCQLSYMBOL& prefix, OZMCQLSYMBOL& member) {
    prefixed_.push_back({&prefix, &member});
}

bool SymbolTable::parseValidateSymbols(OZMCQLPARSER& parser) {
    // Binding frees at most the slots of the prefixes: spare the callbacks a hopeless statement.
    if (symbols_.size() - prefixed_.size() > kSlots || !validateClasses(parser)) return false;

    bindPrefixes();
    // A symbol with flags 0 has given up its slot. It stays in the container, but is not counted,
    // validated or enumerated.
    const size_t used =
        std::count_if(symbols_.begin(), symbols_.end(), [](const auto& symbol) { return symbol.flags != 0; });
    if (used > kSlots) return false;

    validateProperties(parser);
    return ozmCQLAreAllSymbolsValid();
}

bool SymbolTable::validateClasses(OZMCQLPARSER& parser) {
    for (OZMCQLSYMBOL& symbol : symbols_) {
        if (!(symbol.flags & OZMCQLSYMBOL_CLASS)) continue;
        if (parser.callbacks.validateClass(&parser, &symbol) != OZMERROR_SUCCESS) return false;
        symbol.flags |= OZMCQLSYMBOL_VALIDATED;
    }
    return true;
}

const OZMCQLSYMBOL* SymbolTable::findFromClass(const char16_t* name) const {
    for (const OZMCQLSYMBOL& symbol : symbols_) {
        if (!(symbol.flags & OZMCQLSYMBOL_FROM)) continue;
        // The comparison is exact, so case matters here, unlike in keywords. The first match in
        // order of entry wins.
        if (viewOf(symbol.className) == name || viewOf(symbol.alias) == name) return &symbol;
    }
    return nullptr;
}

void SymbolTable::bindPrefixes() {
    for (const auto [prefix, member] : prefixed_) {
        const OZMCQLSYMBOL* fromClass = findFromClass(prefix->propertyName);
        // Without such a class the prefix remains a property that holds an embedded object, and
        // its member keeps OZMCQLSYMBOL_EMBEDDED.
        if (!fromClass) continue;
        takeClass(*member, *fromClass);
        member->flags &= ~OZMCQLSYMBOL_EMBEDDED;
        prefix->flags = 0;
    }
}

void SymbolTable::validateProperties(OZMCQLPARSER& parser) {
    for (OZMCQLSYMBOL& symbol : symbols_) {
        // Members of embedded objects are passed over, as their types are only asked for during
        // evaluation.
        if (!(symbol.flags & OZMCQLSYMBOL_PROPERTY) || (symbol.flags & OZMCQLSYMBOL_EMBEDDED)) continue;
        const bool resolved = symbol.className
                                  ? parser.callbacks.resolveProperty(&parser, &symbol) == OZMERROR_SUCCESS
                                  : parseResolveProperty(parser, symbol);
        // A property that is not resolved just lacks this bit; ozmCQLAreAllSymbolsValid then fails
        // the statement.
        if (resolved) symbol.flags |= OZMCQLSYMBOL_VALIDATED;
    }
}

/// Asks the FROM classes in their order until one refuses the property, which takes the class of the
/// first. True when exactly one accepted it.
bool SymbolTable::parseResolveProperty(OZMCQLPARSER& parser, OZMCQLSYMBOL& property) const {
    bool found = false;
    for (const OZMCQLSYMBOL& fromClass : symbols_) {
        if (!(fromClass.flags & OZMCQLSYMBOL_FROM)) continue;
        // The callback gets a temporary symbol, so whatever it writes there is dropped and the
        // property takes over nothing but the class.
        OZMCQLSYMBOL candidate{.propertyName = property.propertyName,
                               .flags = OZMCQLSYMBOL_PROPERTY | OZMCQLSYMBOL_SELECTED};
        takeClass(candidate, fromClass);
        if (parser.callbacks.resolveProperty(&parser, &candidate) != OZMERROR_SUCCESS) break;
        if (found) return false;
        takeClass(property, fromClass);
        found = true;
    }
    return found;
}

bool SymbolTable::ozmCQLAreAllSymbolsValid() const {
    return std::all_of(symbols_.begin(), symbols_.end(), [](const OZMCQLSYMBOL& symbol) {
        return symbol.flags == 0 || (symbol.flags & (OZMCQLSYMBOL_VALIDATED | OZMCQLSYMBOL_EMBEDDED));
    });
}

OZMERROR SymbolTable::ozmcqlSymTabEnumerate(uint32_t flags, OZMENUMERATOR** enumerator) {
    SymbolCursor cursor;
    for (OZMCQLSYMBOL& symbol : symbols_) {
        // Equality, not a test for single bits: a symbol with one further flag is left out.
        if (symbol.flags == flags) cursor.symbols.push_back(&symbol);
    }
    if (cursor.symbols.empty()) return OZMERROR_NOT_FOUND;

    // A copy, so that the forward-only move does not change the table shared by other enumerators.
    OZMENUMFUNCS funcs = kCursorFuncs<SymbolCursor>;
    funcs.move = moveForwardOnly;
    return makeEnumerator(std::move(cursor), enumerator, funcs);
}

}  // namespace kelvor::cql
