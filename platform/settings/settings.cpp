#include "platform/settings.h"

#include <ini.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <system_error>

#include "ozmlib/errors.h"
#include "ozmlib/guards.h"
#include "ozmlib/text.h"

namespace kelvor::settings {
namespace {

constexpr int kLongestLine = 8192;

/// One pass over a file in search of one key.
struct Search {
    std::string_view section;
    std::string_view key;
    std::optional<std::string> value;
    std::string problem;  ///< Empty when the whole file was understood.
};

int visitEntry(void* state, const char* section, const char* key, const char* value) {
    auto& search = *static_cast<Search*>(state);
    if (!equalsIgnoringCase(section, search.section) || !equalsIgnoringCase(key, search.key)) return 1;
    return guardedOr(0, [&] {
        search.value = value;
        return 1;
    });
}

void configureParser() {
    ini_allow_multiline = false;  // An indented key is a key, not more of the value above it.
    ini_max_line = kLongestLine;
}

Search find(const char* file, const char* section, const char* key) {
    static std::once_flag configured;
    std::call_once(configured, configureParser);

    Search search{.section = viewOf(section), .key = viewOf(key)};
    const Owned<FILE, std::fclose> stream(std::fopen(file ? file : "", "re"));
    const int badLine = stream ? ini_parse_file(stream.get(), visitEntry, &search) : 0;
    if (!stream || std::ferror(stream.get())) {
        search.problem = std::generic_category().message(errno);
    } else if (badLine != 0) {
        search.problem = "line " + std::to_string(badLine) + " is neither [section] nor key = value";
    }
    return search;
}

enum class Parsed { Default, Number, NotANumber };

/// An absent key and an empty value keep the default.
Parsed parseNumber(const std::optional<std::string>& value, int64_t& number) {
    if (!value || value->empty()) return Parsed::Default;
    std::string_view digits = *value;
    const bool plus = digits.starts_with('+');
    if (plus) digits.remove_prefix(1);
    if (digits.empty() || (plus && digits.starts_with('-'))) return Parsed::NotANumber;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (stop != end) return Parsed::NotANumber;
    if (error == std::errc::result_out_of_range) number = digits.starts_with('-') ? INT64_MIN : INT64_MAX;
    return Parsed::Number;
}

template <typename Number>
Number readNumber(const char* section, const char* key, Number fallback, const char* file) {
    return guardedOr(fallback, [&] {
        int64_t number = 0;
        if (parseNumber(find(file, section, key).value, number) != Parsed::Number) return fallback;
        using Limits = std::numeric_limits<Number>;
        return static_cast<Number>(std::clamp<int64_t>(number, Limits::min(), Limits::max()));
    });
}

/// The value of a key, if any; nothing, with the cause reported, when the file cannot be read.
std::optional<Search> findReadably(const char* file, const char* section, const char* key) {
    Search search = find(file, section, key);
    if (search.problem.empty()) return search;
    ozmError(u"cannot read the settings file '%hs': %hs", file, search.problem.c_str());
    return std::nullopt;
}

bool refuseValue(const char* section, const char* key, const std::string& value, const char* file,
                 const char* takes) {
    ozmError(u"[%hs] %hs in the settings file '%hs' is '%hs', but it takes %hs", section, key, file,
             value.c_str(), takes);
    return false;
}

bool readText(const char* section, const char* key, std::string_view fallback, std::span<char> buffer,
              const char* file) {
    if (!buffer.empty()) buffer.front() = '\0';
    const bool fallbackFits = copyTerminated(fallback, buffer);

    const std::optional<Search> search = findReadably(file, section, key);
    if (!search) return false;
    if (search->value ? copyTerminated<char>(*search->value, buffer) : fallbackFits) return true;
    ozmError(u"[%hs] %hs in the settings file '%hs' is too long", section, key, file);
    return false;
}

}  // namespace
}  // namespace kelvor::settings

using namespace kelvor;
using namespace kelvor::settings;

int GetIniString(const char* section, const char* key, const char* fallback, char* buffer, size_t size,
                 const char* file) {
    return guardedOr(false, [&] { return readText(section, key, viewOf(fallback), {buffer, size}, file); });
}

int32_t GetIniInt(const char* section, const char* key, int32_t fallback, const char* file) {
    return readNumber(section, key, fallback, file);
}

uint32_t GetIniUInt(const char* section, const char* key, uint32_t fallback, const char* file) {
    return readNumber(section, key, fallback, file);
}

int64_t GetIniLong(const char* section, const char* key, int64_t fallback, const char* file) {
    return readNumber(section, key, fallback, file);
}

int GetIniNumber(const char* section, const char* key, int64_t fallback, int64_t* number, const char* file) {
    *number = fallback;
    return guardedOr(false, [&] {
        const std::optional<Search> search = findReadably(file, section, key);
        if (!search) return false;
        int64_t read = 0;
        switch (parseNumber(search->value, read)) {
            case Parsed::Default: return true;
            case Parsed::Number: *number = read; return true;
            case Parsed::NotANumber: break;
        }
        return refuseValue(section, key, *search->value, file, "a whole number");
    });
}

int GetIniSwitch(const char* section, const char* key, int fallback, int* on, const char* file) {
    *on = fallback;
    return guardedOr(false, [&] {
        const std::optional<Search> search = findReadably(file, section, key);
        if (!search) return false;
        const std::optional<std::string>& value = search->value;
        if (!value || value->empty()) return true;
        if (equalsIgnoringCase(*value, "TRUE") || equalsIgnoringCase(*value, "FALSE")) {
            *on = equalsIgnoringCase(*value, "TRUE");
            return true;
        }
        return refuseValue(section, key, *value, file, "TRUE or FALSE");
    });
}
