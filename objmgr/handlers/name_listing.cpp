#include "handlers/name_listing.h"

namespace kelvor::objmgr {
namespace {

constexpr size_t kUsualNameSize = 200;
constexpr size_t kLargestNameSize = size_t{1} << 28;

/// Grows the buffer until the current name fits.
OZMERROR readName(OZMENUMERATOR* names, std::u16string& buffer) {
    while (true) {
        const OZMERROR error =
            ozmEnumeratorGetItem(names, buffer.data(), static_cast<uint32_t>(buffer.size()));
        if (error != OZMERROR_BUFFER_TOO_SMALL || buffer.size() >= kLargestNameSize) return error;
        buffer.resize(2 * buffer.size());
    }
}

template <typename MakePath>
OZMERROR appendPaths(OZMENUMERATOR* names, CIMList* paths, MakePath&& makePath) {
    if (!names) return OZMERROR_SUCCESS;
    std::u16string name(kUsualNameSize, u'\0');
    const OZMERROR error = forEachPosition(names, [&]() -> OZMERROR {
        OZM_TRY(readName(names, name));
        return succeeded(append(paths, own(makePath(name.c_str())))) ? OZMERROR_SUCCESS
                                                                     : OZMERROR_OUT_OF_MEMORY;
    });
    return error == OZMERROR_AT_END ? OZMERROR_SUCCESS : error;
}

}  // namespace

OZMERROR appendNamespacePaths(OZMENUMERATOR* names, CIMList* paths) {
    return appendPaths(names, paths, [](const char16_t* name) {
        return newClassObjectPathFromWide(nullptr, name, nullptr);
    });
}

OZMERROR appendClassPaths(OZMENUMERATOR* names, const CIMString* nameSpace, CIMList* paths) {
    return appendPaths(names, paths, [&](const char16_t* name) {
        return newClassObjectPathFromWide(name, nameSpace->buffer, nullptr);
    });
}

}  // namespace kelvor::objmgr
