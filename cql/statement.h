// A parsed statement: its symbols, and its WHERE clause as a tree. All of it lies in collector memory
// and ends together, so a subtree that the grammar drops needs no care.
#pragma once

#include <cstdint>

#include "ozmcql.h"
#include "ozmlib/collector.h"
#include "symbol_table.h"

namespace kelvor::cql {

constexpr OZMVARIANT booleanVariant(bool truth) {
    return {OZMVARIANT_BOOLEAN, 0, {.uint64 = truth}};
}

enum class Operator : uint8_t {
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Add,
    Subtract,
    Multiply,
    Divide
};

/// The comparison that says the same when its sides change places.
constexpr Operator mirrored(Operator comparison) {
    switch (comparison) {
        case Operator::Less: return Operator::Greater;
        case Operator::LessOrEqual: return Operator::GreaterOrEqual;
        case Operator::Greater: return Operator::Less;
        case Operator::GreaterOrEqual: return Operator::LessOrEqual;
        default: return comparison;
    }
}

enum class Kind : uint8_t {
    // What the grammar calls a chain.
    Constant,     ///< value
    Property,     ///< symbol, and enclosing when the symbol is that of an embedded object
    Group,        ///< ( left )
    Unevaluated,  ///< A form that is only parsed: evaluating it answers failure.

    Concatenation,  ///< Only parsed, too.
    Plus,           ///< + left
    Minus,          ///< - left
    Arithmetic,     ///< left op right
    Comparison,     ///< left op right, of single values
    Logic,          ///< left op right
    Not,            ///< NOT left
    IsNull,         ///< left IS NULL
    IsA,            ///< left ISA symbol

    // These read a property among their operands themselves, as it may be an array.
    ChainComparison,  ///< left op right
    Any,              ///< ANY left op right
    Every             ///< EVERY left op right
};

struct Node {
    Kind kind;
    Operator op;
    bool allElements;  ///< A property with [*] behind it.
    OZMERROR failure;
    Node* left;
    Node* right;
    OZMCQLSYMBOL* symbol;
    OZMCQLSYMBOL* enclosing;
    OZMVARIANT value;  ///< A constant's, or what the node came to in the running evaluation.

    bool isChain() const { return kind <= Kind::Unevaluated; }
    bool readsItsProperties() const { return kind >= Kind::ChainComparison; }
};

/// The comparison whose operands ended the latest evaluation with OZMERROR_TYPE_MISMATCH, if one did.
struct RefusedComparison {
    bool happened = false;
    bool dateTime = false;
    const OZMCQLSYMBOL* property = nullptr;  ///< Among the operands; NULL when neither is one.
};

struct Statement {
    SymbolTable symbols;
    gc::Deque<gc::WideString> texts;
    gc::Deque<Node> nodes;
    /// The nodes of the WHERE clause, each behind its operands, so that the root comes last and a tree
    /// of any depth is evaluated in one loop. Empty when there is no such clause.
    gc::Vector<Node*> steps;
    RefusedComparison refused;
};

}  // namespace kelvor::cql
