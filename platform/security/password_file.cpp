// The security module: it checks logins against the file that [Security] PasswordFile names,
//
//     # name:hash, with a hash of crypt(3) such as "openssl passwd -6" writes
//     alice:$6$salt$...
//
// which it reads once, at the start. It knows no roles.
#include <crypt.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>

#include "cimapi.h"
#include "kelvor.h"
#include "platform/settings.h"

using namespace kelvor;

namespace {

std::map<std::string, std::string, std::less<>> hashOfUser;

ReturnCode* readAccounts(const std::filesystem::path& path) {
    std::ifstream file(path);
    int lineNumber = 0;
    for (std::string line; std::getline(file, line);) {
        ++lineNumber;
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line.starts_with('#')) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            // The line itself is not shown: it may be a password.
            return newReturnCodeFmt(CIM_ERR_FAILED, u"line %d of the password file %hs is not name:hash",
                                    lineNumber, path.c_str());
        }
        hashOfUser.emplace(line.substr(0, colon), line.substr(colon + 1));
    }
    if (file.eof()) return success();
    const std::string cause = std::system_category().message(errno);
    return newReturnCodeFmt(CIM_ERR_FAILED, u"cannot read the password file %hs: %hs", path.c_str(),
                            cause.c_str());
}

/// Takes as long wherever the texts differ.
bool equalInConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    int difference = 0;
    for (size_t i = 0; i < a.size(); ++i) difference |= a[i] ^ b[i];
    return difference == 0;
}

bool matches(const char* password, const std::string& hash) {
    const auto work = std::make_unique<crypt_data>();
    const ScopeGuard wipe([&] { explicit_bzero(work.get(), sizeof(crypt_data)); });
    const char* computed = crypt_rn(password, hash.c_str(), work.get(), sizeof(crypt_data));
    return computed && equalInConstantTime(computed, hash);
}

ReturnCode* notOffered() {
    return failure(CIM_ERR_NOT_SUPPORTED, u"Only Basic logins are supported.");
}

}  // namespace

ReturnCode* sec_initSecurity(KelvorHandle*) {
    return guardedOr<ReturnCode*>(nullptr, [] {
        const std::string name = readSetting(ozm_GetIniFile(), "Security", "PasswordFile").value_or("");
        if (name.empty()) return failure(CIM_ERR_FAILED, u"[Security] PasswordFile names no file");
        return readAccounts(std::filesystem::path(ozm_GetIniDir()) / name);
    });
}

int sec_authenticateUser(const char* user, const char* password) {
    if (viewOf(user).empty() || viewOf(password).empty() || hashOfUser.empty()) return 0;
    return guardedOr(0, [&]() -> int {
        // An unknown name costs a hash too, so that the time taken does not tell which names exist.
        const auto account = hashOfUser.find(user);
        const bool known = account != hashOfUser.end();
        return matches(password, (known ? account : hashOfUser.begin())->second) && known;
    });
}

int sec_authenticateRole(const char*, const char* role) {
    return role == nullptr;
}

ReturnCode* sec_getEncryptedPassword(const char*, char**) {
    return notOffered();
}
ReturnCode* sec_writeLocalAuthenticator(const char*, char**) {
    return notOffered();
}
