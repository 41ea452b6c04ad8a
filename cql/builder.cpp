#include "builder.h"

#include <algorithm>

#include "ozmlib/text.h"

namespace kelvor::cql {

void reportParseError(const char16_t* message) {
    ozmError(u"Parsing error: %s\n", message);
}

Node* Builder::add(const Node& node) {
    return &statement_.nodes.emplace_back(node);
}

Node* Builder::unevaluated(OZMERROR failure) {
    return add({.kind = Kind::Unevaluated, .failure = failure});
}

OZMCQLSYMBOL* Builder::enterProperty(ClassPath scope, const char16_t* name, uint32_t flags) {
    return statement_.symbols.enter({.nameSpace = scope.nameSpace,
                                     .className = scope.className,
                                     .propertyName = name,
                                     .flags = OZMCQLSYMBOL_PROPERTY | mentionFlag_ | flags});
}

/// Only a lone identifier can turn out to be the name or the alias of a FROM class.
void Builder::notePrefix(const Node* prefix, OZMCQLSYMBOL& member) {
    if (prefix->kind != Kind::Property || prefix->allElements || prefix->enclosing ||
        prefix->symbol->className)
        return;
    statement_.symbols.notePrefix(*prefix->symbol, member);
}

// ---- Clauses

void Builder::beginSelectList() {
    mentionFlag_ = OZMCQLSYMBOL_SELECTED;
    lastOfEntry_ = nullptr;
}

void Builder::endSelectedEntry(const char16_t* alias) {
    if (lastOfEntry_) lastOfEntry_->alias = alias;
    lastOfEntry_ = nullptr;
}

void Builder::selectStar(Node* prefix) {
    OZMCQLSYMBOL* star = enterProperty({}, u"*", OZMCQLSYMBOL_VALIDATED);
    if (prefix) notePrefix(prefix, *star);
}

void Builder::endSelectList() {
    mentionFlag_ = OZMCQLSYMBOL_REFERENCED;
}

void Builder::fromClass(ClassPath path, const char16_t* alias) {
    statement_.symbols.enter({.nameSpace = path.nameSpace,
                              .className = path.className,
                              .alias = alias,
                              .flags = OZMCQLSYMBOL_CLASS | OZMCQLSYMBOL_FROM});
}

void Builder::ozmcqlParseStart(Node* condition) {
    // Visiting each node before its right and then its left operand gives the steps backwards.
    gc::Vector<Node*> waiting;
    if (condition) waiting.push_back(condition);
    while (!waiting.empty()) {
        Node* node = statement_.steps.emplace_back(waiting.back());
        waiting.pop_back();
        for (Node* operand : {node->left, node->right}) {
            if (!operand || operand->kind == Kind::Constant) continue;
            if (operand->kind != Kind::Property || !node->readsItsProperties()) waiting.push_back(operand);
        }
    }
    std::reverse(statement_.steps.begin(), statement_.steps.end());
}

// ---- Chains

Node* Builder::constant(const OZMVARIANT& value) {
    return add({.kind = Kind::Constant, .value = value});
}

Node* Builder::string(const char16_t* text) {
    return constant({OZMVARIANT_STRING, static_cast<uint32_t>(viewOf(text).size()), {.string = text}});
}

Node* Builder::property(ClassPath scope, const char16_t* name) {
    lastOfEntry_ = enterProperty(scope, name, 0);
    return add({.kind = Kind::Property, .symbol = lastOfEntry_});
}

Node* Builder::member(Node* owner, ClassPath scope, const char16_t* name) {
    lastOfEntry_ = enterProperty(scope, name, OZMCQLSYMBOL_EMBEDDED);
    notePrefix(owner, *lastOfEntry_);
    if (owner->kind == Kind::Unevaluated) return owner;
    if (owner->kind != Kind::Property) return unevaluated(OZMERROR_INVALID_FORMAT);
    return add({.kind = Kind::Property, .symbol = lastOfEntry_, .enclosing = owner->symbol});
}

Node* Builder::indexed(Node* chain, bool allElements) {
    if (!allElements || chain->kind != Kind::Property) return unevaluated(OZMERROR_NOT_IMPLEMENTED);
    chain->allElements = true;
    return chain;
}

Node* Builder::unsupported() {
    return unevaluated(OZMERROR_FAILURE);
}

Node* Builder::unsupported(Node* owner, ClassPath scope, const char16_t* name) {
    member(owner, scope, name);  // The owner may be a FROM alias, which is no property by itself.
    return unsupported();
}

// ---- Operations

Node* Builder::unary(Kind kind, Node* operand) {
    return add({.kind = kind, .left = operand});
}

Node* Builder::binary(Kind kind, Node* left, Operator op, Node* right) {
    return add({.kind = kind, .op = op, .left = left, .right = right});
}

Node* Builder::concatenation() {
    return add({.kind = Kind::Concatenation, .failure = OZMERROR_FAILURE});
}

Node* Builder::comparison(Node* left, Operator op, Node* right) {
    return binary(left->isChain() && right->isChain() ? Kind::ChainComparison : Kind::Comparison, left, op,
                  right);
}

Node* Builder::comparisonWithValueSymbol(Node* other) {
    if (!other->isChain() && !refused_) {
        reportParseError(u"syntax error");
        refused_ = true;
    }
    return unsupported();
}

Node* Builder::isA(Node* operand, const char16_t* className) {
    OZMCQLSYMBOL* symbol = statement_.symbols.enter(
        {.className = className, .flags = OZMCQLSYMBOL_CLASS | OZMCQLSYMBOL_AFFECTED});
    return add({.kind = Kind::IsA, .left = operand, .symbol = symbol});
}

Node* Builder::quantified(Kind quantifier, Node* array, Operator op, Node* other) {
    if (array->kind != Kind::Property) return unevaluated(OZMERROR_NOT_IMPLEMENTED);
    return binary(quantifier, array, op, other);
}

Node* Builder::valueSymbol() {
    return unevaluated(OZMERROR_NOT_IMPLEMENTED);
}

}  // namespace kelvor::cql
