// What the actions of the grammar call: makes the nodes of a statement and enters its symbols.
// Any call may throw std::bad_alloc.
#pragma once

#include "statement.h"

namespace kelvor::cql {

/// Tells the host what is wrong with a query.
void reportParseError(const char16_t* message);

/// Both are NULL where a property is written without a class.
struct ClassPath {
    const char16_t* nameSpace;
    const char16_t* className;
};

class Builder {
public:
    explicit Builder(Statement& statement) : statement_(statement) {}

    /// True when an action met a form that the grammar cannot exclude by itself.
    bool refused() const { return refused_; }

    // Clauses
    void beginSelectList();
    void endSelectedEntry(const char16_t* alias);
    void selectStar(Node* prefix);
    void endSelectList();
    void fromClass(ClassPath path, const char16_t* alias);
    /// Ends the statement with the condition of its WHERE clause, or NULL.
    void ozmcqlParseStart(Node* condition);

    // Chains
    Node* constant(const OZMVARIANT& value);
    Node* string(const char16_t* text);
    Node* property(ClassPath scope, const char16_t* name);
    Node* member(Node* owner, ClassPath scope, const char16_t* name);
    Node* indexed(Node* chain, bool allElements);
    /// A qualifier or a symbolic constant, which are only parsed.
    Node* unsupported();
    /// The same, of a member.
    Node* unsupported(Node* owner, ClassPath scope, const char16_t* name);

    // Operations
    Node* unary(Kind kind, Node* operand);
    Node* binary(Kind kind, Node* left, Operator op, Node* right);
    Node* concatenation();
    Node* comparison(Node* left, Operator op, Node* right);
    Node* comparisonWithValueSymbol(Node* other);
    Node* isA(Node* operand, const char16_t* className);
    /// quantifier is Kind::Any or Kind::Every.
    Node* quantified(Kind quantifier, Node* array, Operator op, Node* other);
    Node* valueSymbol();

private:
    Node* add(const Node& node);
    Node* unevaluated(OZMERROR failure);
    OZMCQLSYMBOL* enterProperty(ClassPath scope, const char16_t* name, uint32_t flags);
    void notePrefix(const Node* prefix, OZMCQLSYMBOL& member);

    Statement& statement_;
    uint32_t mentionFlag_ = OZMCQLSYMBOL_REFERENCED;
    OZMCQLSYMBOL* lastOfEntry_ = nullptr;  ///< The property that takes the alias of a selected entry.
    bool refused_ = false;
};

}  // namespace kelvor::cql
