#pragma once

#include <optional>
#include <string>

#include "kelvor/security.h"

namespace kelvor::http {

/// On whose behalf a request runs. With security off there may be no user.
struct Login {
    std::optional<std::string> user;
    std::optional<std::string> role;
};

/// Asks the security table about the values of the Authorization and CIMRoleAuthorization headers,
/// either of which may be NULL. Nothing when it refuses.
std::optional<Login> authenticate(const SECURITYFT& security, const char* authorization,
                                  const char* roleAuthorization);

inline const char* textOrNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

}  // namespace kelvor::http
