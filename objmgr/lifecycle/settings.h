// The settings file of the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvor::objmgr {

/// Sets what ozm_GetIniFile and ozm_GetIniDir answer; NULL ends that.
void useSettingsFile(const char* path);

/// A whole number, or the default for an absent key or an empty value; nothing, with the setting, its
/// value and the file reported, for other text.
std::optional<int32_t> numberSetting(const char* section, const char* key, int32_t fallback);

/// Empty when the key is missing; nothing, with the cause reported, when the file cannot be read.
std::optional<std::string> textSetting(const char* section, const char* key);

/// The key Library of a section whose module the start cannot do without. Empty, with the cause
/// reported, when there is none.
std::string requiredLibrary(const char* section);

/// Sets the level and opens the file that [Debug] asks for.
bool startMessageLog();

}  // namespace kelvor::objmgr
