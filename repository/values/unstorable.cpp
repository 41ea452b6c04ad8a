/*
 * Words the refusal of a value that has no stored form, and lengthens that text while the error
 * travels outwards. refuseUnstorable starts the text over for its thread, and each carriedBy on
 * the way out adds one carrier and notes the whole text again.
 */
#include "values/unstorable.h"

#include <string>

namespace kelvor::repo {
namespace {

/// The refusal of this thread that refuseUnstorable noted last. Its texts live in C-heap strings, which
/// hold no collector pointers.
struct Unstorable {
    const char16_t* what = nullptr;
    const char16_t* why = nullptr;
    std::u16string carriers;
    std::u16string text;

    void note() {
        text.assign(u"the repository cannot store ").append(what);
        if (!carriers.empty()) text.append(u" of ").append(carriers);
        text.append(u": ").append(why);
        ozmNoteRefusalOfInput(text.c_str());
    }
};

thread_local Unstorable unstorable;

}  // namespace

OZMERROR refuseUnstorable(const char16_t* what, const char16_t* why) {
    unstorable.what = what;
    unstorable.why = why;
    unstorable.carriers.clear();
    unstorable.note();
    return OZMERROR_NOT_IMPLEMENTED;
}

OZMERROR carriedBy(OZMERROR result, std::u16string_view kind, const CIMString* name) {
    if (result == OZMERROR_SUCCESS || !ozmRefusalIsOfInput()) return result;
    const char16_t* noted = ozmTakeRefusal();
    // Compares addresses, not characters: only a refusal whose text is this thread's own buffer
    // gains a carrier. Any other was taken by ozmTakeRefusal just above, so it is noted again
    // unchanged.
    if (noted != unstorable.text.c_str()) {
        ozmNoteRefusalOfInput(noted);
        return result;
    }
    if (!unstorable.carriers.empty()) unstorable.carriers.append(u" of ");
    unstorable.carriers.append(kind).append(u" '").append(viewOf(name)).append(u"'");
    unstorable.note();
    return result;
}

}  // namespace kelvor::repo
