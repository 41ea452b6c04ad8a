#include "ozmdb/var_string.h"

#include <cstring>
#include <string>
#include <string_view>

#include "chains/storage.h"
#include "ozmlib/text.h"
#include "values/heap_value.h"

using namespace kelvor;
using namespace kelvor::db;

namespace {

constexpr int kFreshRoomFill = 0xDD;

constinit BlockStore storedTexts(u"SysVarString", 128);

/// The room runs past the declared struct.
char* roomOf(OZMDBVarString& string) {
    return reinterpret_cast<char*>(&string) + offsetof(OZMDBVarString, text);
}

const char* roomOf(const OZMDBVarString& string) {
    return reinterpret_cast<const char*>(&string) + offsetof(OZMDBVarString, text);
}

bool isLong(const OZMDBVarString& string) {
    return string.length >= string.room;
}

size_t sizeWithTerminator(const OZMDBVarString& string) {
    return size_t{string.length} + 1;
}

void forgetBlocks(OZMDBVarString& string) {
    string.head.page = OZMDB_NO_PAGE;
    string.head.slot = OZMDB_NO_SLOT;
}

/// Makes the string one of that length, and gives the place for its text, already terminated.
OZMERROR resize(OZMDBVarString& string, size_t length, char*& text) {
    if (string.room < sizeof(char*) || length >= UINT32_MAX) return OZMERROR_INVALID_PARAMETER;
    forgetBlocks(string);
    text =
        length < string.room ? roomOf(string) : heap_value::allocate(roomOf(string), length + 1, string.head);
    string.length = text ? static_cast<uint32_t>(length) : 0;
    if (!text) return OZMERROR_OUT_OF_MEMORY;
    text[length] = 0;
    return OZMERROR_SUCCESS;
}

/// The text of a string that may be a stored one. A text in the room ends at its first zero byte.
class Text {
public:
    OZMERROR read(const OZMDBVarString& string) {
        if (isLong(string)) return guarded([&] { return readLong(string); });
        if (string.length > 0) view_ = {roomOf(string), strnlen(roomOf(string), string.room)};
        return OZMERROR_SUCCESS;
    }

    std::string_view view() const { return view_; }

private:
    OZMERROR readLong(const OZMDBVarString& string) {
        const char* text = nullptr;
        if (string.head.page == OZMDB_NO_PAGE) {
            OZM_TRY(ozmdbVarStringGet(&string, &text));
        } else {
            OZM_TRY(storedTexts.checkSize(sizeWithTerminator(string)));
            loaded_.resize(sizeWithTerminator(string));
            OZM_TRY(storedTexts.load(string.head, loaded_));
            text = loaded_.data();
        }
        view_ = {text, string.length};
        return OZMERROR_SUCCESS;
    }

    std::string_view view_;
    std::string loaded_;
};

/// A key compare that calls a string compare cannot pass a failure on, so it is left for the engine too.
OZMERROR noteForKeyCompare(OZMERROR result) {
    if (result != OZMERROR_SUCCESS) compareFailure = result;
    return result;
}

template <typename Order>
OZMERROR compareTexts(const OZMDBVarString& a, const OZMDBVarString& b, int& result, Order order) {
    result = 0;
    Text first;
    Text second;
    OZM_TRY(noteForKeyCompare(first.read(a)));
    OZM_TRY(noteForKeyCompare(second.read(b)));
    result = order(first.view(), second.view());
    return OZMERROR_SUCCESS;
}

}  // namespace

const BlockStore& kelvor::db::textStore() {
    return storedTexts;
}

OZMERROR ozmdbInitVarStringTable(OZMDBHandle* database) {
    return storedTexts.open(database);
}

OZMERROR ozmdbDeinitVarStringTable() {
    return storedTexts.close();
}

// ---- In memory

OZMERROR ozmdbVarStringAllocate(uint32_t room, OZMDBVarString* string) {
    if (room < sizeof(char*)) return OZMERROR_INVALID_PARAMETER;
    string->room = room;
    string->length = 0;
    forgetBlocks(*string);
    std::memset(roomOf(*string), kFreshRoomFill, room);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVarStringCreate(uint32_t room, OZMDBVarString* string, const char16_t* text) {
    OZM_TRY(ozmdbVarStringAllocate(room, string));
    return ozmdbVarStringSet(string, text);
}

OZMERROR ozmdbVarStringDelete(OZMDBVarString* string) {
    if (isLong(*string) && string->length > 0)
        heap_value::release(roomOf(*string), sizeWithTerminator(*string), string->head);
    std::memset(roomOf(*string), 0, string->room);
    string->room = 0;
    string->length = 0;
    forgetBlocks(*string);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVarStringSet(OZMDBVarString* string, const char16_t* text) {
    const std::optional<size_t> length = convertedLength<char>(viewOf(text));
    if (!length) return OZMERROR_INVALID_FORMAT;
    char* target = nullptr;
    OZM_TRY(resize(*string, *length, target));
    convertInto(viewOf(text), target);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVarStringSetBytes(OZMDBVarString* string, const void* bytes, uint32_t length) {
    char* target = nullptr;
    OZM_TRY(resize(*string, length, target));
    if (length > 0) std::memmove(target, bytes, length);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVarStringGetLength(const OZMDBVarString* string, uint32_t* length) {
    *length = string->length;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVarStringGet(const OZMDBVarString* string, const char** text) {
    const char* found = ozmdbVarStringGetPSZ(string);
    if (!found) return OZMERROR_OBJECT_INVALID;
    *text = found;
    return OZMERROR_SUCCESS;
}

const char* ozmdbVarStringGetPSZ(const OZMDBVarString* string) {
    if (string->length == 0) return "";  // A fresh room has no terminator.
    if (!isLong(*string)) return roomOf(*string);
    return heap_value::find(roomOf(*string), sizeWithTerminator(*string), string->head);
}

OZMERROR ozmdbVarStringCopy(const OZMDBVarString* string, char16_t* buffer, uint32_t characters) {
    if (string->length >= characters) return OZMERROR_BUFFER_TOO_SMALL;
    Text text;
    OZM_TRY(text.read(*string));
    const std::optional<size_t> length = convertInto(text.view().substr(0, string->length), buffer);
    buffer[length.value_or(0)] = 0;
    return length ? OZMERROR_SUCCESS : OZMERROR_BUFFER_TOO_SMALL;
}

OZMERROR ozmdbVarStringDup(OZMDBVarString* destination, const OZMDBVarString* source) {
    Text text;
    OZM_TRY(text.read(*source));
    const std::string_view bytes = text.view().substr(0, source->length);
    return ozmdbVarStringSetBytes(destination, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

OZMERROR ozmdbVarStringCompare(const OZMDBVarString* a, const OZMDBVarString* b, int* result) {
    return compareTexts(*a, *b, *result, [](std::string_view first, std::string_view second) {
        const int order = first.compare(second);
        return (order > 0) - (order < 0);
    });
}

OZMERROR ozmdbVarStringICompare(const OZMDBVarString* a, const OZMDBVarString* b, int* result) {
    return compareTexts(*a, *b, *result, [](std::string_view first, std::string_view second) {
        return compareIgnoringCase(first, second);
    });
}

OZMERROR ozmdbVarStringIComparePSZ(const OZMDBVarString* string, const char16_t* text, int* result) {
    *result = 0;
    return noteForKeyCompare(guarded([&] {
        Text own;
        OZM_TRY(own.read(*string));
        *result = compareIgnoringCase(widen(own.view()), viewOf(text));
        return OZMERROR_SUCCESS;
    }));
}

// ---- In the file

OZMERROR ozmdbVarStringInsertRecord(OZMDBVarString* string) {
    if (!isLong(*string)) return OZMERROR_INAPPROPRIATE_CALL;
    const char* text = nullptr;
    OZM_TRY(ozmdbVarStringGet(string, &text));
    const OZMDBIndexRecord before = string->head;
    OZM_TRY(storedTexts.store({text, sizeWithTerminator(*string)}, string->head));
    heap_value::bind(roomOf(*string), sizeWithTerminator(*string), before, string->head);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVarStringGetRecord(OZMDBVarString* string) {
    if (!isLong(*string)) return OZMERROR_INAPPROPRIATE_CALL;
    const size_t size = sizeWithTerminator(*string);
    char* text = nullptr;
    OZM_TRY(heap_value::load(roomOf(*string), size, storedTexts, string->head, text));
    text[string->length] = 0;  // The file may lack the terminator.
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVarStringDeleteRecord(OZMDBVarString* string) {
    if (!isLong(*string)) return OZMERROR_INAPPROPRIATE_CALL;
    OZM_TRY(storedTexts.erase(string->head, sizeWithTerminator(*string)));
    heap_value::unbind(roomOf(*string), sizeWithTerminator(*string), string->head);
    forgetBlocks(*string);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbVarStringUpdateRecord() {
    return OZMERROR_NOT_IMPLEMENTED;
}
