// The query service (OZMQL): select expressions, which are checked against the classes of a
// namespace and then tested against instances. The object manager uses them to route ExecQuery, and
// providers to filter instances and indications.
//
// Threads may share an expression. Every ReturnCode is the caller's to free.
#pragma once

#include <cstdint>

#include "ozmlib/export.h"

struct CIMInstance;
struct CIMList;
struct CIMString;
struct KelvorHandle;
struct ReturnCode;

/// Lies in collector memory: an expression that is dropped without being freed is reclaimed.
struct CIMSelectExp;

/// What callers give newCIMSelectExp as its options.
inline constexpr uint32_t kDefaultSelectExpOptions = 2;

/// Keeps the table, through which classes are looked up. Until then every parse fails.
OZM_API ReturnCode* OZMQSVCInitializeQueryService(KelvorHandle* handle);
/// Forgets the table; safe without a start. Nonzero when every parse has been closed.
OZM_API int OZMQSVCDeinitializeQueryService(int unused);

/// Copies both strings and checks neither. NULL only when there is no memory. No option is defined.
OZM_API CIMSelectExp* newCIMSelectExp(const CIMString* language, const CIMString* query, uint32_t options);
/// An independent copy that is not parsed.
OZM_API ReturnCode* copyCIMSelectExp(const CIMSelectExp* expression, CIMSelectExp** copy);
/// Closes what is still open. NULL is ignored.
OZM_API void freeCIMSelectExp(CIMSelectExp* expression);
/// Nonzero for any expression, parsed or not; 0 for NULL.
OZM_API int isValidCIMSelectExp(const CIMSelectExp* expression);

/// Both strings stay the expression's.
OZM_API CIMString* getQueryString(const CIMSelectExp* expression);
OZM_API CIMString* getQueryLang(const CIMSelectExp* expression);

/// Checks the query against the classes of the namespace. The languages are "DMTF:CQL", "CQL" and
/// "WQL"; any other is CIM_ERR_QUERY_LANGUAGE_NOT_SUPPORTED. A malformed query, an unknown class and
/// an unknown property are CIM_ERR_INVALID_QUERY, an unknown namespace CIM_ERR_INVALID_NAMESPACE.
///
/// A success is to be matched by one closeCIMSelectExp; a failure leaves nothing open. The expression
/// remembers each success, so parsing it again for the same namespace costs next to nothing, and
/// does not notice classes that have been deleted or replaced since: a copy does.
OZM_API ReturnCode* parseCIMSelectExp(CIMSelectExp* expression, const CIMString* nameSpace);
/// Ends one parse. Succeeds when none is open, too.
OZM_API ReturnCode* closeCIMSelectExp(CIMSelectExp* expression);

/// The object paths of the FROM classes of the latest parse, each with its namespace; NULL when there
/// was none. The list stays the expression's.
OZM_API CIMList* getAffectedClassList(CIMSelectExp* expression);

/// The names of the properties that the select list of the latest parse names, in its order; NULL when
/// it selects all of them ("*"), or when there was no parse. The list stays the expression's.
OZM_API CIMList* getSelectedPropertyList(CIMSelectExp* expression);

/// After a parse: sets matches to 1 when the instance is of a FROM class, or of a subclass of one, and
/// the WHERE clause holds for it, else to 0. Operands that do not fit their operator are
/// CIM_ERR_INVALID_QUERY.
OZM_API ReturnCode* evaluateCIMSelectExp(CIMSelectExp* expression, const CIMInstance* instance, int* matches);
