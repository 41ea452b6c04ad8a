// What a list of strings has beyond the typed family.
#include <span>

#include "cimapi/conveniences.h"
#include "runtime/failure.h"

using namespace kelvor;
using namespace kelvor::cim;

CIMList* parseCIMString(const CIMString* string, const char16_t* delimiters) {
    OwnedList<CIMString> tokens(newCIMStringList());
    if (!tokens) return failed(u"parseCIMString - allocate CCIMStringList failed");

    std::u16string_view rest = viewOf(string);
    const char16_t* separators = delimiters ? delimiters : u"";
    for (std::u16string_view piece; !(piece = takePiece(rest, separators)).empty();) {
        OwnedString token(newString(piece));
        if (!token) return failed(u"parseProviderString - allocate CCIMString failed");
        if (!isSuccessfulFree(append(tokens.get(), std::move(token))))
            return failed(u"parseProviderString - appendToCCIMStringList failed");
    }
    return tokens.release();
}

CIMList* newCIMStringListFromChar(const char* const* texts, uint32_t count) {
    OwnedList<CIMString> list(newCIMStringList());
    for (const char* text : std::span(texts, count)) {
        if (!isSuccessfulFree(append(list.get(), own(createCIMStringFromChar(text))))) return nullptr;
    }
    return list.release();
}

int appendWideToCIMStringList(CIMList* list, const char16_t* text) {
    return isSuccessfulLogFree(kLogError, append(list, own(newCIMString(text))));
}

int insertInCIMStringList(CIMList* list, CIMString* string) {
    return findCIMString(list, string, /*ignoreCase=*/1, nullptr) ||
           isSuccessfulFree(appendToCIMStringList(list, string));
}

int findCIMString(const CIMList* list, const CIMString* string, int ignoreCase, uint32_t* index) {
    const auto compare = ignoreCase ? cimStringCaseCmp : cimStringCmp;
    uint32_t position = 0;
    for (const CIMString* element : elements<CIMString>(list)) {
        if (compare(string, element) == 0) {
            if (index) *index = position;
            return 1;
        }
        ++position;
    }
    return 0;
}
