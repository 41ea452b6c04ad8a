#include "lifecycle/settings.h"

#include <atomic>

#include "cimapi.h"
#include "kelvor.h"
#include "ozmlib/memory.h"
#include "platform/settings.h"

namespace kelvor::objmgr {
namespace {

constexpr size_t kTextSettingSize = 260;
constexpr uint32_t kDefaultLogFiles = 5;

// Collector blocks, so that a thread which still reads one after the run is safe.
std::atomic<const char*> settingsFile = nullptr;
std::atomic<const char*> settingsFolder = nullptr;

std::string folderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? "./" : path.substr(0, slash + 1));
}

}  // namespace

void useSettingsFile(const char* path) {
    settingsFile = path ? ozmMemDupStringA(path) : nullptr;
    settingsFolder = path ? ozmMemDupStringA(folderOf(path).c_str()) : nullptr;
}

std::optional<int32_t> numberSetting(const char* section, const char* key, int32_t fallback) {
    return readNumberSetting(settingsFile, section, key, fallback);
}

std::optional<std::string> textSetting(const char* section, const char* key) {
    return readSetting<kTextSettingSize>(settingsFile, section, key);
}

std::string requiredLibrary(const char* section) {
    const auto name = textSetting(section, "Library");
    if (name && name->empty())
        ozmError(u"the settings file '%hs' names no [%hs] Library", ozm_GetIniFile(), section);
    return name.value_or("");
}

bool startMessageLog() {
    // All are read whatever the level, so that a bad value is refused before it is needed.
    const std::optional<int32_t> level = numberSetting("Debug", "Level", kLogOff);
    if (!level) return false;
    const auto rotateSize = readNumberSetting<int64_t>(settingsFile, "Debug", "FileRotateSize", 0);
    if (!rotateSize) return false;
    const auto fileCount = readNumberSetting(settingsFile, "Debug", "MaxLogFiles", kDefaultLogFiles);
    if (!fileCount) return false;

    cimSetErrorLevel(*level < kLogOff || *level > kLogMemory ? kLogError : *level);
    if (*level == kLogOff) return true;
    const auto baseName = readSetting(settingsFile, "Debug", "BaseLogName", "omtrace.log");
    if (!baseName) return false;
    const auto narrowedSize = static_cast<int32_t>(std::clamp<int64_t>(*rotateSize, 0, INT32_MAX));
    if (cimSetOutputFile(baseName->c_str(), narrowedSize, *fileCount) == 0) return true;
    ozmError(u"cannot create the message log '%hs'", baseName->c_str());
    return false;
}

}  // namespace kelvor::objmgr

const char* ozm_GetIniFile() {
    return kelvor::objmgr::settingsFile;
}

const char* ozm_GetIniDir() {
    return kelvor::objmgr::settingsFolder;
}
