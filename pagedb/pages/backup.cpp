#include "pages/backup.h"

#include <filesystem>

namespace kelvor::db {
namespace {

std::string backupPath(const FileName& name) {
    return name.path + ".backup";
}

/// The target is either the old file or the whole new one, whenever the process dies. The temporary
/// has a fixed name, so that crashes leave at most one behind.
OZMERROR copyOver(const FileName& name, const std::string& source, const std::string& target) {
    std::filesystem::path temporary = name.path;
    temporary.replace_filename("wbem-" + temporary.filename().string() + ".tmp");

    ozmFileDeleteA(temporary.c_str());
    OZM_TRY(ozmFileCopyA(source.c_str(), temporary.c_str()));
    const OZMERROR replaced = ozmFileReplaceA(temporary.c_str(), target.c_str());
    if (replaced != OZMERROR_SUCCESS) ozmFileDeleteA(temporary.c_str());
    return replaced;
}

OZMERROR checkBackup(const FileName& name) {
    OwnedFile file;
    OZM_TRY(ozmFileOpenA(backupPath(name).c_str(), out(file), OZMFILE_READ));
    OZMPAGEFILEHEADER header{};
    OZM_TRY(readFileHeader(file.get(), header));
    uint32_t size = 0;
    OZM_TRY(ozmFileGetSize(file.get(), &size));
    const bool whole = !(header.flags & OZMPAGEMAN_FILE_OPEN) && pagesIn(size) == header.pageCount;
    return whole ? OZMERROR_SUCCESS : OZMERROR_FAILURE;
}

OZMERROR withResolved(const char16_t* fileName, OZMERROR (*operation)(const FileName&)) {
    return guarded([&] {
        FileName name;
        OZM_TRY(FileName::resolve(fileName, name));
        return operation(name);
    });
}

}  // namespace

OZMERROR backUp(const FileName& name) {
    const OZMERROR result = copyOver(name, name.path, backupPath(name));
    if (result == OZMERROR_SUCCESS) {
        ozmDebug(u"ozmpagemanager: ozmPageManagerBackup() backed-up '%s'\n", name.given.c_str());
        return result;
    }
    ozmError(u"ozmpagemanager: ozmPageManagerBackup() could not backup database '%s' [0x%02X - %s]\n",
             name.given.c_str(), result, ozmErrorGetString(result));
    if (hasBackup(name)) ozmWarning(u"Backup repository will be out of date!");
    return result;
}

OZMERROR restore(const FileName& name) {
    OZM_TRY(checkBackup(name));
    return copyOver(name, backupPath(name), name.path);
}

bool hasBackup(const FileName& name) {
    return fileExists(backupPath(name));
}

bool hasUsableBackup(const FileName& name) {
    return checkBackup(name) == OZMERROR_SUCCESS;
}

}  // namespace kelvor::db

using namespace kelvor::db;

OZMERROR ozmPageManagerBackup(const char16_t* fileName) {
    return withResolved(fileName, backUp);
}

OZMERROR ozmPageManagerRestore(const char16_t* fileName) {
    return withResolved(fileName, restore);
}
