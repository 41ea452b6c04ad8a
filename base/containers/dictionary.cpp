/*
 * Holds a set of words that can be looked up with or without regard to case. Entries are ordered
 * without regard to case, so one equal_range call yields all spellings of a word, and an exact
 * lookup then searches only those. Adding a word twice stores and counts it twice.
 */
#include <algorithm>

#include "ozmlib/collector.h"
#include "ozmlib/containers.h"
#include "ozmlib/memory.h"
#include "ozmlib/text.h"

using namespace kelvor;

struct OZMDICTIONARY {
    /// Spellings of one word lie side by side.
    std::multiset<gc::WideString, CaseBlindLess, gc::Allocator<gc::WideString>> entries;
};

OZMERROR ozmDictionaryCreate(uint32_t, OZMDICTIONARY** dictionary) {
    return createHandle(dictionary);
}

OZMERROR ozmDictionaryAddEntry(OZMDICTIONARY* dictionary, const char16_t* text) {
    return guarded([&] {
        dictionary->entries.emplace(viewOf(text));
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmDictionaryContainsEntry(OZMDICTIONARY* dictionary, uint32_t caseSensitive, const char16_t* text) {
    const std::u16string_view wanted = viewOf(text);
    const auto [first, last] = dictionary->entries.equal_range(wanted);
    // With only "Word" stored, a lookup of "WORD" succeeds if case is ignored and fails if it
    // matters, though the range is the same.
    const bool found = caseSensitive ? std::find(first, last, wanted) != last : first != last;
    return found ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND;
}

OZMERROR ozmDictionaryGetCount(OZMDICTIONARY* dictionary, uint32_t* count) {
    *count = static_cast<uint32_t>(dictionary->entries.size());
    return OZMERROR_SUCCESS;
}

OZMERROR ozmDictionaryDestroy(OZMDICTIONARY* dictionary) {
    deleteHandle(dictionary);
    return OZMERROR_SUCCESS;
}
