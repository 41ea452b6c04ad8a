// CIM strings, their list, and conversion between them, wide text and UTF-8.
// An edit that fails leaves the string as it was.
#pragma once

#include <cstddef>

#include "cimapi/list.h"

OZM_API CIMString* newCIMStringEmpty();
/// NULL and "" give a string without text.
OZM_API CIMString* newCIMString(const char16_t* text);
/// NULL for NULL. Like newCIMString, drops a buffer of length 0.
OZM_API CIMString* copyCIMString(const CIMString* string);
OZM_API void freeCIMString(CIMString* string);
OZM_API int isValidCIMString(const CIMString* string);

/// 1 for a string without a buffer, and, with a logged error, for NULL.
OZM_API int isEmptyCIMString(const CIMString* string);
/// The opposite, with a logged error for an empty name.
OZM_API int isValidName(const CIMString* name);
OZM_API uint32_t cimStringLength(const CIMString* string);
OZM_API char16_t* getCIMStringBuffer(const CIMString* string);
/// The buffer, or NULL for NULL: the argument for a "%ls".
OZM_API const char16_t* formatStringParam(const CIMString* string);

/// These four leave no buffer when the new text has no characters.
OZM_API ReturnCode* clearCIMString(CIMString* string);
OZM_API ReturnCode* createCIMString(CIMString* string, const char16_t* text);
OZM_API ReturnCode* cimStringCopy(CIMString* destination, const CIMString* source);
OZM_API ReturnCode* cimStringCat(CIMString* destination, const CIMString* source);
/// Keeps a buffer for "" too; only NULL empties the string.
OZM_API int setCIMString(CIMString* string, const char16_t* text);
/// Adopts a terminated buffer from the collector.
OZM_API int attachCIMString(CIMString* string, char16_t* buffer);
OZM_API int appendArrayToCIMString(CIMString* string, const char16_t* text);
/// Removes every occurrence of the character.
OZM_API int stripCIMString(CIMString* string, char16_t character);
OZM_API void makeCIMStringUpper(CIMString* string);
OZM_API void makeCIMStringLower(CIMString* string);

/// -1, 0 or 1. A string without text, and NULL, sort after any text.
OZM_API int cimStringCmp(const CIMString* a, const CIMString* b);
OZM_API int cimStringCaseCmp(const CIMString* a, const CIMString* b);
OZM_API int local_wcscmp(const char16_t* a, const char16_t* b);
OZM_API int local_wcscasecmp(const char16_t* a, const char16_t* b);
OZM_API int local_strcasecmp(const char* a, const char* b);
OZM_API int local_strncasecmp(const char* a, const char* b, size_t count);

// ---- Conversion. The results are new collector blocks; malformed text gives NULL.

OZM_API char* createCharFromWide(const char16_t* text);
OZM_API char16_t* createWideFromChar(const char* text);
OZM_API char16_t* createWideFromMulti(const char* text);
/// NULL gives a string without text, "" one with a buffer.
OZM_API CIMString* createCIMStringFromChar(const char* text);
OZM_API CIMString* createCIMStringFromMulti(const char* text);
/// NULL for NULL and for a string without text.
OZM_API char* createCharFromCIMString(const CIMString* string);
OZM_API char* createUpperCharFromCIMString(const CIMString* string);
OZM_API char* real_dupChar(const char* text, const char* file = __builtin_FILE(),
                           int line = __builtin_LINE());

// ---- Names of namespaces and modules

/// Without its leading slashes.
OZM_API CIMString* newInternalNamespaceString(const CIMString* nameSpace);
/// With a leading slash.
OZM_API CIMString* newPublicNamespaceString(const CIMString* nameSpace);
/// The file name of a module; NULL for a name without text.
OZM_API CIMString* resolveLibraryName(const CIMString* moduleName);

// ---- List

CIM_DECLARE_LIST(CIMString);
OZM_API CIMList* copyCIMStringList(const CIMList* list);
OZM_API int isEmptyCIMStringList(const CIMList* list);
OZM_API uint32_t getCIMStringListLength(const CIMList* list);
OZM_API int isValidCIMStringList(const CIMList* list);
OZM_API ReturnCode* removeFromCIMStringList(CIMList* list, CIMString* element);

/// The tokens, never empty ones, between any of the delimiters.
OZM_API CIMList* parseCIMString(const CIMString* string, const char16_t* delimiters);
OZM_API CIMList* newCIMStringListFromChar(const char* const* texts, uint32_t count);
OZM_API int appendWideToCIMStringList(CIMList* list, const char16_t* text);
/// Appends the string unless the list holds its equal: then it answers 1 and the caller keeps it.
OZM_API int insertInCIMStringList(CIMList* list, CIMString* string);
/// index may be NULL.
OZM_API int findCIMString(const CIMList* list, const CIMString* string, int ignoreCase, uint32_t* index);
/// "[a,b,(empty)]"
OZM_API ReturnCode* getCIMStringListAsString(const CIMList* list, CIMString** text);
