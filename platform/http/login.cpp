/*
 * Turns the two login headers into a user and a role, and lets the security table accept or refuse
 * each. The user is judged first, and a role only for a user who passed.
 */
#include "login.h"

#include <string_view>

#include "ozmlib/text.h"

namespace kelvor::http {
namespace {

// Each digit adds six bits, and a byte leaves as soon as eight are there. "TWE=" loses its padding
// and brings 18 bits: "M" leaves after the second digit, "a" after the third, and the last two
// bits are dropped. A character outside the alphabet fails the whole text.
std::optional<std::string> decodeBase64(std::string_view text) {
    constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    size_t bits = 0;
    int bitCount = 0;
    for (const char digit : withoutTrailing(text, "= ")) {
        const size_t value = kDigits.find(digit);
        if (value == std::string_view::npos) return std::nullopt;
        bits = bits << 6 | value;
        bitCount += 6;
        if (bitCount >= 8) bytes += static_cast<char>(bits >> (bitCount -= 8));
    }
    return bytes;
}

/// The "name:password" of the Basic scheme. A NUL would cut short what the security table sees.
std::optional<std::string> basicCredentials(std::string_view header) {
    constexpr std::string_view kScheme = "Basic ";
    if (!startsIgnoringCase(header, kScheme)) return std::nullopt;
    std::optional<std::string> credentials = decodeBase64(withoutLeading(header.substr(kScheme.size()), " "));
    if (!credentials || credentials->find('\0') != std::string::npos) return std::nullopt;
    return credentials;
}

}  // namespace

std::optional<Login> authenticate(const SECURITYFT& security, const char* authorization,
                                  const char* roleAuthorization) {
    Login login;
    // Must outlive the table's call, as the password points into it.
    const std::string credentials = basicCredentials(viewOf(authorization)).value_or("");
    const char* password = nullptr;
    // The first colon splits, so "ann:a:b" is user "ann" with password "a:b". Without a colon both
    // stay null, and the table still decides.
    if (const size_t colon = credentials.find(':'); colon != std::string::npos) {
        login.user = credentials.substr(0, colon);
        password = credentials.c_str() + colon + 1;
    }
    if (!security.sec_authenticateUser(textOrNull(login.user), password)) return std::nullopt;
    if (!roleAuthorization) return login;

    // Clients send a role in the form of a login, or bare.
    const std::string role = basicCredentials(roleAuthorization).value_or(roleAuthorization);
    login.role = role.substr(0, role.find(':'));
    if (!security.sec_authenticateRole(textOrNull(login.user), login.role->c_str())) return std::nullopt;
    return login;
}

}  // namespace kelvor::http
