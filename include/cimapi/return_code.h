// A CIM status with an optional message. Its receiver frees it, or leaves it to the collector.
// A NULL ReturnCode means that memory ran out: every operation here reads it as CIM_ERR_FAILED.
#pragma once

#include "cimapi/list.h"

inline constexpr uint32_t CIM_ERR_SUCCESS = 0;
inline constexpr uint32_t CIM_ERR_FAILED = 1;
inline constexpr uint32_t CIM_ERR_ACCESS_DENIED = 2;
inline constexpr uint32_t CIM_ERR_INVALID_NAMESPACE = 3;
inline constexpr uint32_t CIM_ERR_INVALID_PARAMETER = 4;
inline constexpr uint32_t CIM_ERR_INVALID_CLASS = 5;
inline constexpr uint32_t CIM_ERR_NOT_FOUND = 6;
inline constexpr uint32_t CIM_ERR_NOT_SUPPORTED = 7;
inline constexpr uint32_t CIM_ERR_CLASS_HAS_CHILDREN = 8;
inline constexpr uint32_t CIM_ERR_CLASS_HAS_INSTANCES = 9;
inline constexpr uint32_t CIM_ERR_INVALID_SUPERCLASS = 10;
inline constexpr uint32_t CIM_ERR_ALREADY_EXISTS = 11;
inline constexpr uint32_t CIM_ERR_NO_SUCH_PROPERTY = 12;
inline constexpr uint32_t CIM_ERR_TYPE_MISMATCH = 13;
inline constexpr uint32_t CIM_ERR_QUERY_LANGUAGE_NOT_SUPPORTED = 14;
inline constexpr uint32_t CIM_ERR_INVALID_QUERY = 15;
inline constexpr uint32_t CIM_ERR_METHOD_NOT_AVAILABLE = 16;
inline constexpr uint32_t CIM_ERR_METHOD_NOT_FOUND = 17;
inline constexpr uint32_t CIM_ERR_INVALID_RESPONSE_DESTINATION = 19;
inline constexpr uint32_t CIM_ERR_NAMESPACE_NOT_EMPTY = 20;

/// The static name of a status; NULL above 20.
OZM_API const char16_t* getCIMErrorStringW(uint32_t code);

/// Copies the message. Code 0 gives the one shared, read-only success record, without a message.
OZM_API ReturnCode* newReturnCode(uint32_t code, const char16_t* message = nullptr);
/// In this format "%s" is wide text and "%hs" narrow text. The message is cut to 511 characters.
OZM_API ReturnCode* newReturnCodeFmt(uint32_t code, const char16_t* format, ...);
OZM_API ReturnCode* copyReturnCode(const ReturnCode* result);
OZM_API void freeReturnCode(ReturnCode* result);
OZM_API int isValidReturnCode(const ReturnCode* result);

OZM_API uint32_t getErrorFromRetCode(const ReturnCode* result);
/// The text of the message, or NULL.
OZM_API const char16_t* getErrorStringAsWide(const ReturnCode* result);
/// New strings: "CIM_ERR_FAILED", and "CIM_ERR_FAILED - the message".
OZM_API CIMString* getStringFromRetCode(const ReturnCode* result);
OZM_API CIMString* getFormattedStrFromRetCode(const ReturnCode* result);

/// Logs a failure as an error and answers the length written.
OZM_API int logReturnCode(const ReturnCode* result);
/// Both free the record and answer 1 for success. The second logs a failure as an error, whatever
/// the level.
OZM_API int isSuccessfulFree(ReturnCode* result);
OZM_API int isSuccessfulLogFree(int32_t level, ReturnCode* result);

CIM_DECLARE_LIST(ReturnCode);
