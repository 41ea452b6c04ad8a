// The CQL engine: parses a CIM Query Language SELECT statement, lists what it names, and decides
// whether its WHERE clause holds. It knows no classes and no instances, and asks its caller for both.
//
// Create a parser; for each query parse, enumerate and evaluate, then reset; at last destroy it.
// A parser is used by one thread at a time, but parsers are independent of each other. A parser lies
// in collector memory, so its caller keeps it where the collector looks.
#pragma once

#include <cstdint>

#include "ozmlib/enumerator.h"
#include "ozmlib/errors.h"
#include "ozmlib/variant.h"

struct OZMCQLPARSER;

/// Flags of a symbol.
inline constexpr uint32_t OZMCQLSYMBOL_CLASS = 0x2;
inline constexpr uint32_t OZMCQLSYMBOL_PROPERTY = 0x4;
inline constexpr uint32_t OZMCQLSYMBOL_VALIDATED = 0x10;
inline constexpr uint32_t OZMCQLSYMBOL_AFFECTED = 0x100;     ///< A class that an ISA test names.
inline constexpr uint32_t OZMCQLSYMBOL_FROM = 0x200;         ///< A class of the FROM clause.
inline constexpr uint32_t OZMCQLSYMBOL_EMBEDDED = 0x1000;    ///< Of an embedded object; never validated.
inline constexpr uint32_t OZMCQLSYMBOL_SELECTED = 0x2000;    ///< An entry of the select list.
inline constexpr uint32_t OZMCQLSYMBOL_REFERENCED = 0x4000;  ///< Any other mention of a property.

/// The array index of a symbol whose whole value is meant.
inline constexpr int32_t OZMCQL_WHOLE_VALUE = -1;

/// Marks in the type word of a property.
inline constexpr uint16_t OZMCQL_NULL_BIT = 0x800;
inline constexpr uint16_t OZMCQL_ARRAY_BIT = 0x1000;

/// Type words beside the variant's own. A date-time's value is its text, as a string's is; it compares
/// by the moment or the length of time that it names, with a date-time or a text of the same kind. A
/// char16's value is the character, which compares with a char16 or with a text.
inline constexpr uint16_t OZMCQL_DATETIME = 0x30;
inline constexpr uint16_t OZMCQL_CHAR16 = 0x31;

/// One mention of a class or a property. It and its texts are the parser's, until the next reset.
/// The reserved fields are the caller's.
struct OZMCQLSYMBOL {
    void* reservedForClass;  ///< A property that takes the class of a FROM symbol takes this too.
    const char16_t* nameSpace;
    const char16_t* className;
    const char16_t* propertyName;  ///< "*" for the star of a select list.
    const char16_t* alias;
    void* reserved1;
    int32_t arrayIndex = OZMCQL_WHOLE_VALUE;
    void* reserved2[5];
    uint32_t flags;
    void* reserved3;
};
static_assert(sizeof(OZMCQLSYMBOL) == 14 * sizeof(void*));

/// What a parse asks. Each answers 0 for yes.
struct OZMCQLCALLBACKS {
    /// Does the class exist?
    OZMERROR (*validateClass)(OZMCQLPARSER* parser, OZMCQLSYMBOL* symbol);
    /// Does the class have the property?
    OZMERROR (*resolveProperty)(OZMCQLPARSER* parser, OZMCQLSYMBOL* symbol);
};

/// What an evaluation asks about the instance. For a property of the instance itself, symbol is the
/// property and member is NULL; for one of an embedded object, symbol is the property that holds the
/// object and member the property within it.
struct OZMCQLEVALCONTEXT {
    template <typename Answer>
    using PropertyQuestion = OZMERROR (*)(OZMCQLPARSER* parser, const OZMCQLSYMBOL* symbol,
                                          const OZMCQLSYMBOL* member, Answer* answer);

    void* instance;  ///< The caller's.
    /// 0 when the value is an instance of the class. Any other answer is "no".
    OZMERROR (*isA)(OZMCQLPARSER* parser, const OZMVARIANT* value, const OZMCQLSYMBOL* classSymbol);
    /// The type word, with OZMCQL_ARRAY_BIT for an array.
    PropertyQuestion<uint16_t> propertyType;
    /// The value, with OZMCQL_NULL_BIT when it is null, or the element that the property's arrayIndex
    /// names: OZMERROR_NOT_IN_RANGE past the last. A text is borrowed until the evaluation ends.
    PropertyQuestion<OZMVARIANT> propertyValue;
    void* reserved[4];  ///< The caller's.
};
static_assert(sizeof(OZMCQLEVALCONTEXT) == 8 * sizeof(void*));

namespace kelvor::cql {
struct Statement;
}

/// Public because a callback receives nothing else: it finds its instance in context.
struct OZMCQLPARSER {
    uint32_t features;
    kelvor::cql::Statement* statement;  ///< NULL unless the latest parse succeeded.
    OZMCQLCALLBACKS callbacks;
    OZMCQLEVALCONTEXT context;
    uint32_t parseError;  ///< Always 0: what went wrong is told to ozmError.
    void* userData;
};

/// Copies the callbacks.
OZM_API OZMERROR ozmCQLCreateParser(const OZMCQLCALLBACKS* callbacks, OZMCQLPARSER** parser, void* userData);
OZM_API OZMERROR ozmCQLDestroyParser(OZMCQLPARSER* parser);
OZM_API OZMERROR ozmCQLGetFeatures(const OZMCQLPARSER* parser, uint32_t* features);
OZM_API OZMERROR ozmCQLGetUserDefinedData(const OZMCQLPARSER* parser, void** userData);
OZM_API OZMERROR ozmCQLGetParseError(const OZMCQLPARSER* parser, uint32_t* parseError);

/// Parses the statement in place of any earlier one, and has the callbacks check its names.
/// OZMERROR_INVALID_FORMAT for a syntax error, a name that is refused or ambiguous, more than 64
/// mentions of names, or nesting beyond the 10,000 entries of the parser's stack.
OZM_API OZMERROR ozmCQLParse(OZMCQLPARSER* parser, const char16_t* query);
/// Forgets the statement.
OZM_API OZMERROR ozmCQLParserReset(OZMCQLPARSER* parser);

/// The classes of the ISA tests, the selected properties and the classes of the FROM clause, in the
/// order of the text; OZMERROR_NOT_FOUND when there are none. An item is an OZMCQLSYMBOL*. The caller
/// frees the enumerator, which serves until the next reset.
OZM_API OZMERROR ozmCQLEnumAffectedClasses(OZMCQLPARSER* parser, OZMENUMERATOR** enumerator);
OZM_API OZMERROR ozmCQLEvaluateSelectClause(OZMCQLPARSER* parser, OZMENUMERATOR** enumerator);
OZM_API OZMERROR ozmCQLEvaluateFromClause(OZMCQLPARSER* parser, OZMENUMERATOR** enumerator);

/// Sets truth to nonzero when the WHERE clause holds or there is none, and clears the parser's
/// context. A comparison with a null is unknown, and so is NOT of unknown; only true holds. A failure leaves
/// truth alone: that of a callback, OZMERROR_TYPE_MISMATCH for operands that do not fit, OZMERROR_FAILURE or
/// OZMERROR_NOT_IMPLEMENTED for a form that is only parsed, and OZMERROR_INAPPROPRIATE_CALL when there is no
/// statement.
OZM_API OZMERROR ozmCQLEvaluateWhereClause(OZMCQLPARSER* parser, const OZMCQLEVALCONTEXT* context,
                                           uint32_t* truth);
/// The same for the code alone. The context stays in the parser.
OZM_API OZMERROR ozmCQLExecute(OZMCQLPARSER* parser, const OZMCQLEVALCONTEXT* context);
/// After an evaluation that a comparison ended with OZMERROR_TYPE_MISMATCH: the property among its
/// operands (NULL when neither is one), and whether it was a date-time that could not be compared.
/// OZMERROR_NOT_FOUND after any other evaluation.
OZM_API OZMERROR ozmCQLGetRefusedComparison(const OZMCQLPARSER* parser, const OZMCQLSYMBOL** property,
                                            uint32_t* isDateTime);
