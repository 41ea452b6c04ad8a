// kelvord SETTINGS [build PORT]
//
// Runs the object manager on the database in the working directory, until a signal stops it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cimapi.h"
#include "kelvor.h"
#include "ozmlib.h"

using namespace kelvor;

namespace {

bool firstStart = false;

bool isPresent(const char* fileName) {
    std::error_code unknown;
    return std::filesystem::exists(fileName, unknown);
}

/// One line for each message, whatever a client has put into it.
void printLine(std::u16string_view message) {
    std::string line = narrow(withoutTrailing(message, u"\r\n"));
    std::replace_if(
        line.begin(), line.end(), [](unsigned char byte) { return byte < ' '; }, ' ');
    std::fprintf(stderr, "kelvord: %s\n", line.c_str());
}

void printMessage(const char16_t* format, va_list arguments) {
    // The database takes an absent file for a corrupt one and looks for its backup.
    if (firstStart && viewOf(format).starts_with(u"ozmdbchain: dbchainValidateFile()")) return;
    guarded([&] {
        printLine(vformatWide(format, arguments));
        return OZMERROR_SUCCESS;
    });
}

void printDebugMessage(const char16_t* format, va_list arguments) {
    if (isLogged(kLogDebug)) printMessage(format, arguments);
}

void printWarning(const char16_t* format, va_list arguments) {
    // Whoever needs a symbol reports its absence in better words.
    const bool routine = viewOf(format).starts_with(u"ozmModuleGetSymbolA()");
    (routine ? printDebugMessage : printMessage)(format, arguments);
}

}  // namespace

int main(int argc, char** argv) {
    firstStart = !isPresent("repository") && !isPresent("repository.backup");
    ozmSetOutputFuncs(printMessage, printWarning, printDebugMessage);
    initializeGC();

    const int result = ozm_StartKelvor(argc, argv);
    return result == KELVOR_STOPPED_CLEANLY ? EXIT_SUCCESS : EXIT_FAILURE;
}
