#include "evaluator.h"

#include "comparison.h"
#include "statement.h"

namespace kelvor::cql {
namespace {

constexpr OZMVARIANT kMinusOne = {OZMVARIANT_SINT8, 0, {.sint8 = -1}};

bool isNull(const OZMVARIANT& value) {
    return value.type & OZMCQL_NULL_BIT;
}

OZMERROR answer(const OZMVARIANT& value, OZMVARIANT& result) {
    result = value;
    return OZMERROR_SUCCESS;
}

OZMERROR answer(Truth truth, OZMVARIANT& result) {
    return answer(variantOf(truth), result);
}

// ---- Operators

OZMERROR calculate(const OZMVARIANT& a, Operator op, const OZMVARIANT& b, OZMVARIANT& result) {
    // A division fails for every instance, not only for those that have no nulls.
    if (op == Operator::Divide) return ozmVariantDivide(&a, &b, &result);
    if (isNull(a) || isNull(b)) return answer({OZMCQL_NULL_BIT}, result);
    switch (op) {
        case Operator::Add: return ozmVariantAdd(&a, &b, &result);
        case Operator::Subtract: return ozmVariantSubtract(&a, &b, &result);
        case Operator::Multiply: return ozmVariantMultiply(&a, &b, &result);
        default: return OZMERROR_FAILURE;
    }
}

OZMERROR negate(const OZMVARIANT& a, OZMVARIANT& result) {
    return a.type & OZMVARIANT_NUMERIC_BIT ? calculate(a, Operator::Multiply, kMinusOne, result)
                                           : answer(a, result);
}

OZMERROR combine(const OZMVARIANT& a, Operator op, const OZMVARIANT& b, OZMVARIANT& result) {
    const Truth x = truthOf(a), y = truthOf(b);
    return answer(op == Operator::And ? conjunction(x, y) : disjunction(x, y), result);
}

/// The property that an operand reads, through parentheses and a plus sign.
const OZMCQLSYMBOL* propertyRead(const Node* operand) {
    while (operand->kind == Kind::Group || operand->kind == Kind::Plus) operand = operand->left;
    return operand->kind == Kind::Property ? operand->symbol : nullptr;
}

/// Compares the values of two operands. When they do not fit, the statement keeps which property
/// was compared, for the caller's message.
OZMERROR evalPerformCompOP(OZMCQLPARSER& parser, const Node& left, Operator op, const Node& right,
                           OZMVARIANT& result) {
    Refusal refusal = Refusal::None;
    const OZMERROR compared = compare(left.value, op, right.value, result, refusal);
    if (refusal == Refusal::None) return compared;

    const bool dateTime = refusal == Refusal::DateTime;
    const bool rightFirst =
        dateTime && right.value.type == OZMCQL_DATETIME && left.value.type != OZMCQL_DATETIME;
    const OZMCQLSYMBOL* first = propertyRead(rightFirst ? &right : &left);
    parser.statement->refused = {true, dateTime, first ? first : propertyRead(rightFirst ? &left : &right)};
    return compared;
}

// ---- Properties

/// Calls propertyType or propertyValue of the context.
template <typename Result>
OZMERROR ask(OZMCQLEVALCONTEXT::PropertyQuestion<Result> callback, OZMCQLPARSER& parser, const Node& property,
             Result& result) {
    result = {};
    if (property.symbol->flags & OZMCQLSYMBOL_EMBEDDED)
        return callback(&parser, property.enclosing, property.symbol, &result);
    return callback(&parser, property.symbol, nullptr, &result);
}

/// Brings the value of a property into its node. Any other node has its value by now.
OZMERROR readValue(OZMCQLPARSER& parser, Node& node) {
    if (node.kind != Kind::Property) return OZMERROR_SUCCESS;
    return ask(parser.context.propertyValue, parser, node, node.value);
}

OZMERROR readElement(OZMCQLPARSER& parser, Node& array, int32_t index) {
    array.symbol->arrayIndex = index;
    const OZMERROR read = readValue(parser, array);
    array.symbol->arrayIndex = OZMCQL_WHOLE_VALUE;
    return read;
}

/// Asked anew in each evaluation, as the members of an embedded object differ between instances.
OZMERROR evalUpdateIfArray(OZMCQLPARSER& parser, const Node& chain, bool& isArray) {
    isArray = chain.allElements;
    if (isArray || chain.kind != Kind::Property) return OZMERROR_SUCCESS;
    uint16_t type = 0;
    OZM_TRY(ask(parser.context.propertyType, parser, chain, type));
    isArray = type & OZMCQL_ARRAY_BIT;
    return OZMERROR_SUCCESS;
}

// ---- Arrays

/// Has compareAt(index) leave a comparison in result, for one index after the other, until the
/// quantifier is decided or the elements end. ANY is true when one comparison is, EVERY false when
/// one is; otherwise an unknown comparison leaves the answer unknown. Without elements the answer is
/// false, and unknown when isNull() tells that there was no array.
template <typename CompareAt, typename IsNull>
OZMERROR quantify(Kind quantifier, OZMVARIANT& result, CompareAt&& compareAt, IsNull&& isNull) {
    const Truth decisive = quantifier == Kind::Any ? Truth::True : Truth::False;
    Truth answered = negation(decisive);
    int32_t index = 0;
    for (; index < INT32_MAX; ++index) {
        const OZMERROR compared = compareAt(index);
        if (compared == OZMERROR_NOT_IN_RANGE) break;
        OZM_TRY(compared);
        const Truth truth = truthOf(result);
        if (truth == decisive) return OZMERROR_SUCCESS;
        if (truth == Truth::Unknown) answered = truth;
    }
    if (index > 0) return answer(answered, result);
    bool null = false;
    OZM_TRY(isNull(null));
    return answer(null ? Truth::Unknown : Truth::False, result);
}

/// Whether the array itself, not one of its elements, is null.
OZMERROR isNullArray(OZMCQLPARSER& parser, Node& array, bool& null) {
    OZM_TRY(readValue(parser, array));
    null = isNull(array.value);
    return OZMERROR_SUCCESS;
}

OZMERROR evalArrayAgainstScalar(OZMCQLPARSER& parser, Kind quantifier, Node& array, Operator op, Node& scalar,
                                OZMVARIANT& result) {
    OZM_TRY(readValue(parser, scalar));
    return quantify(
        quantifier, result,
        [&](int32_t index) {
            OZM_TRY(readElement(parser, array, index));
            return evalPerformCompOP(parser, array, op, scalar, result);
        },
        [&](bool& null) { return isNullArray(parser, array, null); });
}

/// Two arrays compare pair by pair up to the shorter; an array against a single value means ANY.
OZMERROR evalArrayChainAgainstChain(OZMCQLPARSER& parser, Node& array, Operator op, Node& other,
                                    bool otherIsArray, OZMVARIANT& result) {
    if (!otherIsArray) return evalArrayAgainstScalar(parser, Kind::Any, array, op, other, result);
    return quantify(
        Kind::Every, result,
        [&](int32_t index) {
            OZM_TRY(readElement(parser, array, index));
            OZM_TRY(readElement(parser, other, index));
            return evalPerformCompOP(parser, array, op, other, result);
        },
        [&](bool& null) {
            OZM_TRY(isNullArray(parser, array, null));
            return null ? OZMERROR_SUCCESS : isNullArray(parser, other, null);
        });
}

OZMERROR compareChains(OZMCQLPARSER& parser, Node& left, Operator op, Node& right, OZMVARIANT& result) {
    bool leftIsArray = false;
    bool rightIsArray = false;
    OZM_TRY(evalUpdateIfArray(parser, left, leftIsArray));
    OZM_TRY(evalUpdateIfArray(parser, right, rightIsArray));
    if (leftIsArray) return evalArrayChainAgainstChain(parser, left, op, right, rightIsArray, result);
    if (rightIsArray) return evalArrayChainAgainstChain(parser, right, mirrored(op), left, false, result);

    OZM_TRY(readValue(parser, left));
    OZM_TRY(readValue(parser, right));
    return evalPerformCompOP(parser, left, op, right, result);
}

// ---- Steps

bool isInstanceOf(OZMCQLPARSER& parser, const OZMVARIANT& value, const OZMCQLSYMBOL* classSymbol) {
    return parser.context.isA(&parser, &value, classSymbol) == OZMERROR_SUCCESS;
}

/// Computes the value of a node whose operands have theirs.
OZMERROR evaluateStep(OZMCQLPARSER& parser, Node& node) {
    Node* left = node.left;
    Node* right = node.right;
    OZMVARIANT& result = node.value;
    switch (node.kind) {
        case Kind::Constant:
        case Kind::Property: return readValue(parser, node);
        case Kind::Unevaluated:
        case Kind::Concatenation: return node.failure;
        case Kind::Group:
        case Kind::Plus: return answer(left->value, result);
        case Kind::Minus: return negate(left->value, result);
        case Kind::Arithmetic: return calculate(left->value, node.op, right->value, result);
        case Kind::Comparison: return evalPerformCompOP(parser, *left, node.op, *right, result);
        case Kind::Logic: return combine(left->value, node.op, right->value, result);
        case Kind::Not: return answer(negation(truthOf(left->value)), result);
        case Kind::IsNull: return answer(booleanVariant(isNull(left->value)), result);
        case Kind::IsA: return answer(booleanVariant(isInstanceOf(parser, left->value, node.symbol)), result);
        case Kind::ChainComparison: return compareChains(parser, *left, node.op, *right, result);
        case Kind::Any:
        case Kind::Every: return evalArrayAgainstScalar(parser, node.kind, *left, node.op, *right, result);
    }
    return OZMERROR_INVALID_FORMAT;
}

}  // namespace

OZMERROR evaluateWhereClause(OZMCQLPARSER& parser, uint32_t& truth) {
    if (!parser.statement) return OZMERROR_INAPPROPRIATE_CALL;
    parser.statement->refused = {};
    const gc::Vector<Node*>& steps = parser.statement->steps;
    for (Node* step : steps) OZM_TRY(evaluateStep(parser, *step));
    truth = steps.empty() || truthOf(steps.back()->value) == Truth::True;
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::cql
