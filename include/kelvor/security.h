// What the security module ([Security] Library) exports, and the table in which protocol adapters
// find it. The object manager itself checks nobody. With security off the table accepts every user
// and role, and answers the other two operations with CIM_ERR_NOT_SUPPORTED.
#pragma once

#include "ozmlib/export.h"

struct KelvorHandle;
struct ReturnCode;

/// Called once, when the repository is open and no provider yet; ozm_GetIniFile names the settings. A
/// failure ends the start, and its message is reported as the cause.
OZM_API ReturnCode* sec_initSecurity(KelvorHandle* kelvor);

/// For adapters that offer digest or local logins. The texts stored are collector blocks.
OZM_API ReturnCode* sec_getEncryptedPassword(const char* user, char** encrypted);
OZM_API ReturnCode* sec_writeLocalAuthenticator(const char* user, char** fileName);

/// 1 accepts and 0 refuses. A request without a login has NULL for user and password. Both are
/// called on many threads at once.
OZM_API int sec_authenticateUser(const char* user, const char* password);
OZM_API int sec_authenticateRole(const char* user, const char* role);

struct SECURITYFT {
    decltype(&::sec_getEncryptedPassword) sec_getEncryptedPassword;
    decltype(&::sec_writeLocalAuthenticator) sec_writeLocalAuthenticator;
    decltype(&::sec_authenticateUser) sec_authenticateUser;
    decltype(&::sec_authenticateRole) sec_authenticateRole;
};
static_assert(sizeof(SECURITYFT) == 4 * sizeof(void*));
