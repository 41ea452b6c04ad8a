// The exports: the life of a parser, and the questions that it answers about its statement.

#include "builder.h"
#include "evaluator.h"
#include "lexer.h"
#include "ozmcql.h"
#include "ozmlib/memory.h"
#include "ozmlib/text.h"

using namespace kelvor;
using namespace kelvor::cql;

namespace {

constexpr uint32_t kFeatures = 0x1041;

// The statement belongs to this function until everything has succeeded, so each early return
// destroys it and leaves parser.statement null. The callbacks that run during validation therefore
// see a parser without a statement.
OZMERROR parse(OZMCQLPARSER& parser, std::u16string_view query) {
    Owned<Statement, gc::destroy<Statement>> statement(gc::make<Statement>());
    if (!statement) return OZMERROR_OUT_OF_MEMORY;

    Lexer lexer(query, statement->texts);
    Builder builder(*statement);
    // A query can fit the grammar and still be refused by the builder, so both answers count.
    if (ozmcqlparse(lexer, builder) != 0 || builder.refused()) return OZMERROR_INVALID_FORMAT;
    if (!statement->symbols.parseValidateSymbols(parser)) return OZMERROR_INVALID_FORMAT;
    parser.statement = statement.release();
    return OZMERROR_SUCCESS;
}

// Symbols are selected by equality of their flags, so OZMCQLSYMBOL_VALIDATED has to be added here
// to find any that passed validation.
OZMERROR enumerateValidated(OZMCQLPARSER& parser, uint32_t flags, OZMENUMERATOR** enumerator) {
    if (!parser.statement) return OZMERROR_NOT_FOUND;
    return guarded([&] {
        return parser.statement->symbols.ozmcqlSymTabEnumerate(flags | OZMCQLSYMBOL_VALIDATED, enumerator);
    });
}

}  // namespace

// The callbacks are copied, so the caller's structure may go away afterwards; of the user data
// only the pointer is kept.
OZMERROR ozmCQLCreateParser(const OZMCQLCALLBACKS* callbacks, OZMCQLPARSER** parser, void* userData) {
    return createHandle(parser,
                        OZMCQLPARSER{.features = kFeatures, .callbacks = *callbacks, .userData = userData});
}

OZMERROR ozmCQLDestroyParser(OZMCQLPARSER* parser) {
    // The reset must come first, as it reaches the statement through the handle.
    const OZMERROR reset = ozmCQLParserReset(parser);
    deleteHandle(parser);
    return reset;
}

OZMERROR ozmCQLGetFeatures(const OZMCQLPARSER* parser, uint32_t* features) {
    *features = parser->features;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmCQLGetUserDefinedData(const OZMCQLPARSER* parser, void** userData) {
    *userData = parser->userData;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmCQLGetParseError(const OZMCQLPARSER* parser, uint32_t* parseError) {
    *parseError = parser->parseError;
    return OZMERROR_SUCCESS;
}

// The previous statement ends before the new query is read, so after a failed parse the parser has
// none, and symbols obtained earlier are gone.
OZMERROR ozmCQLParse(OZMCQLPARSER* parser, const char16_t* query) {
    OZM_TRY(ozmCQLParserReset(parser));
    return guarded([&] { return parse(*parser, viewOf(query)); });
}

OZMERROR ozmCQLParserReset(OZMCQLPARSER* parser) {
    ozmThreadAttach();
    // The parser lets go of the statement before it is destroyed and so never points to a dead
    // one.
    gc::destroy(std::exchange(parser->statement, nullptr));
    return OZMERROR_SUCCESS;
}

OZMERROR ozmCQLEnumAffectedClasses(OZMCQLPARSER* parser, OZMENUMERATOR** enumerator) {
    return enumerateValidated(*parser, OZMCQLSYMBOL_CLASS | OZMCQLSYMBOL_AFFECTED, enumerator);
}

OZMERROR ozmCQLEvaluateSelectClause(OZMCQLPARSER* parser, OZMENUMERATOR** enumerator) {
    return enumerateValidated(*parser, OZMCQLSYMBOL_PROPERTY | OZMCQLSYMBOL_SELECTED, enumerator);
}

OZMERROR ozmCQLEvaluateFromClause(OZMCQLPARSER* parser, OZMENUMERATOR** enumerator) {
    return enumerateValidated(*parser, OZMCQLSYMBOL_CLASS | OZMCQLSYMBOL_FROM, enumerator);
}

OZMERROR ozmCQLEvaluateWhereClause(OZMCQLPARSER* parser, const OZMCQLEVALCONTEXT* context, uint32_t* truth) {
    ozmThreadAttach();
    parser->context = *context;
    const OZMERROR evaluated = evaluateWhereClause(*parser, *truth);
    // The context is set for this one run only, so later calls cannot reach callbacks that the
    // caller has since given up.
    parser->context = {};
    return evaluated;
}

// Runs the clause for its callbacks and its error alone: the truth value is dropped, and the
// context stays in the parser.
OZMERROR ozmCQLExecute(OZMCQLPARSER* parser, const OZMCQLEVALCONTEXT* context) {
    ozmThreadAttach();
    parser->context = *context;
    uint32_t truth = 0;
    return evaluateWhereClause(*parser, truth);
}

// Each evaluation clears the record first, so this speaks of the latest one. Success may come with
// a null property, when neither operand reads one.
OZMERROR ozmCQLGetRefusedComparison(const OZMCQLPARSER* parser, const OZMCQLSYMBOL** property,
                                    uint32_t* isDateTime) {
    if (!parser->statement || !parser->statement->refused.happened) return OZMERROR_NOT_FOUND;
    *property = parser->statement->refused.property;
    *isDateTime = parser->statement->refused.dateTime;
    return OZMERROR_SUCCESS;
}
