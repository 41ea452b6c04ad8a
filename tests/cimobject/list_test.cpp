/*
 * Runs linked lists of CIM items through edits, walks and conversions, and compares what is left
 * with plain C++ values. The longest test applies 3,000 pseudo-random operations to a property
 * list and to a vector of names. After each one it reads the list in both directions through
 * forwards and backwards, so a broken link shows at the step that caused it. The other tests cover
 * heads and nodes, splicing, callbacks and the filling of a list from an enumerator, where
 * ScriptedCursor plays a source that ends or fails at a chosen position.
 */
#include <random>

#include "support/model/builders.h"
#include "support/model/shown.h"

namespace kelvor::test {
namespace {

using Names = std::vector<std::string>;

Names forwards(const CIMList* list) {
    Names names;
    for (CIMList* node = getFirstCIMProperty(list); node; node = getNextCIMProperty(node))
        names.push_back(shown(getCurrentCIMProperty(node)->name));
    return names;
}

Names backwards(const CIMList* list) {
    Names names;
    for (CIMList* node = getLastCIMProperty(list); node; node = getPrevCIMProperty(node))
        names.insert(names.begin(), shown(getCurrentCIMProperty(node)->name));
    return names;
}

TEST(List, BehavesLikeAVector) {
    const OwnedList<CIMProperty> owner(newCIMPropertyList());
    CIMList* list = owner.get();
    Names mirror;
    // The fixed seed gives the same sequence of operations on every run, so a failing step can be
    // reproduced.
    std::mt19937 random(1);

    for (int step = 0; step < 3000; ++step) {
        // Only a to d in either case are used, so duplicates and names that differ only in case
        // are frequent.
        const std::string name(1, static_cast<char>((random() % 2 ? 'a' : 'A') + random() % 4));
        CIMProperty* item = property(name.c_str(), nullptr);
        // Finds the first name that matches without regard to case, which is the item the by-name
        // operations must act on. The iterator is valid only until mirror changes, so each case
        // uses it before or in its one change.
        const auto namesake =
            std::ranges::find_if(mirror, [&](auto& other) { return equalsIgnoringCase(other, name); });
        const bool found = namesake != mirror.end();
        // The range runs up to one beyond the length, so an empty list gets 0 or 1 and both are
        // out of range.
        const uint32_t index = random() % (mirror.size() + 2);

        switch (random() % 8) {
            case 0:
                appendToCIMPropertyList(list, item);
                mirror.push_back(name);
                break;
            case 1:
                prependToCIMPropertyList(list, item);
                mirror.insert(mirror.begin(), name);
                break;
            case 2:
                // An index equal to the length is refused with code 4, so this call inserts before
                // an existing item and cannot append.
                ASSERT_EQ(putInCIMPropertyList(list, item, index)->code, index < mirror.size() ? 0U : 4U);
                if (index < mirror.size()) mirror.insert(mirror.begin() + index, name);
                break;
            case 3:
                // Replaces the first namesake in its place, or appends the item when there is
                // none.
                replaceInCIMPropertyListByName(list, item->name, item);
                (found ? *namesake : mirror.emplace_back()) = name;
                break;
            case 4:
                ASSERT_EQ(shown(removeFromCIMPropertyList(list, item->name)), found ? "0" : "6");
                if (found) mirror.erase(namesake);
                break;
            case 5:
                ASSERT_EQ(own(pullFromCIMPropertyListByName(list, item->name)) != nullptr, found);
                if (found) mirror.erase(namesake);
                break;
            case 6:
                // The predicate compares exactly and removes every match, unlike the by-name
                // cases, which ignore case and take one item. With a, A, a in the list and the
                // name a, only A stays.
                removeIf<CIMProperty>(list, [&](CIMProperty* other) { return shown(other->name) == name; });
                std::erase(mirror, name);
                break;
            default:
                item = getCIMPropertyAt(list, index);
                // No item has an empty name, so the empty text can only mean that the index was
                // past the end.
                ASSERT_EQ(item ? shown(item->name) : "", index < mirror.size() ? mirror[index] : "");
        }
        ASSERT_EQ(forwards(list), mirror);
        ASSERT_EQ(backwards(list), mirror);
        ASSERT_EQ(getCIMPropertyListLength(list), mirror.size());
    }
}

// The list pointer is a head that carries no value, while getNext and getPrev yield nodes. Several
// functions accept both but answer differently: from the node of 2 the length is 2, counting 2 and
// 3, while getFirst and the copy give null because they need a head.
TEST(List, HeadsIteratorsAndNull) {
    const OwnedList<CIMValue> list(listOf({uint32(1), uint32(2), uint32(3)}));
    CIMList* second = getNext(getFirst(list.get()));
    EXPECT_EQ(getLength(second), 2U);
    EXPECT_EQ(getListType(second), kListValue);
    EXPECT_EQ(getFirst(second), nullptr);
    EXPECT_EQ(copyCIMValueList(second), nullptr);
    EXPECT_FALSE(hasPrev(getPrev(second)));
    // getPrev stops at the first item, whereas the iterator form steps on to the head itself.
    EXPECT_EQ(getPrevIter(getPrev(second)), list.get());
    EXPECT_EQ(getCurrentCIMValue(list.get()), nullptr);
    EXPECT_EQ(getCurrentCIMBase(list.get()), list.get());
    EXPECT_EQ(removeFromListByNode(list.get()), nullptr);

    // The swap turns 1,2,3 into 1,3,2, and removing the item at 0 leaves 3,2. The new value 2 is
    // then not found, because removal looks for the same object and not for an equal one.
    swapData(second, getLast(list.get()));
    EXPECT_EQ(shown(removeFromCIMValueList(list.get(), getCIMValueAt(list.get(), 0))), "0");
    EXPECT_EQ(shown(removeFromCIMValueList(list.get(), uint32(2))), "6");
    EXPECT_EQ(rendered(getCIMValueListAsString, list.get()), "[3,2]");

    // The general function does not count null as an empty list, but the typed one does.
    EXPECT_FALSE(isEmptyCIMList(nullptr));
    EXPECT_TRUE(isEmptyCIMPropertyList(nullptr));
    EXPECT_EQ(getFirstCIMQualifier(nullptr), nullptr);
    EXPECT_EQ(getCIMMethodListLength(nullptr), 0U);
    EXPECT_EQ(getCIMClassByName(nullptr, string("a")), nullptr);
    EXPECT_EQ(copyCIMStringList(nullptr), nullptr);
    EXPECT_TRUE(elements<CIMValue>(nullptr).empty());
}

TEST(List, SplicingAndMoving) {
    const OwnedList<CIMProperty> list(newCIMPropertyList());
    appendListToList(list.get(), listOf({property("a", uint32(1))}));
    appendListToList(list.get(), newCIMPropertyList());
    appendListToList(list.get(), listOf({property("b", uint32(2)), property("c", uint32(3))}));
    EXPECT_EQ(backwards(list.get()), (Names{"a", "b", "c"}));

    const OwnedList<CIMProperty> source(listOf({property("B", uint32(4)), property("d", uint32(5))}));
    // The moved B takes the place of b, since names match without regard to case. The second call
    // finds no such item in the source, reports 6 and must leave the target as it is.
    EXPECT_EQ(shown(movePropertyListToList(list.get(), source.get(), u"b")), "0");
    EXPECT_EQ(shown(movePropertyListToList(list.get(), source.get(), u"b")), "6");
    EXPECT_EQ(shownProperties(list.get()), "a=1,B=4,c=3");
    EXPECT_EQ(shownProperties(source.get()), "d=5");
}

TEST(List, CallbacksDecide) {
    int first = 0;
    int second = 0;
    int answer = 7;
    // Compares addresses, so first and second are distinct although both hold 0. The answer 7
    // differs from the 1 returned for an added item, which shows that the callback's own result is
    // passed back.
    const auto same = [](void* a, void* b, void* context) {
        return a == b ? *static_cast<int*>(context) : 0;
    };
    CIMList* list = newList(kListOther);
    EXPECT_EQ(appendUniqueToList(list, &first, same, &answer), 1);
    EXPECT_EQ(appendUniqueToList(list, &second, same, &answer), 1);
    EXPECT_EQ(appendUniqueToList(list, &second, same, &answer), 7);

    // The copy callback returns the element itself and the free callback increments it, so freeing
    // the copy of first turns its 0 into 1. The second element, 5, makes the copying fail.
    const auto countFree = [](void* element) { ++*static_cast<int*>(element); };
    const auto copyZero = [](const void* element) {
        return *static_cast<const int*>(element) == 0 ? const_cast<void*>(element) : nullptr;
    };
    second = 5;
    EXPECT_EQ(copyList(list, copyZero, countFree), nullptr);
    EXPECT_EQ(first, 1) << "the copy made before the failure is freed";

    const auto digits = [](const void* element, CIMString** text) {
        const int value = *static_cast<const int*>(element);
        if (value < 0) return failure(CIM_ERR_TYPE_MISMATCH);
        *text = newString(std::to_string(value));
        return success();
    };
    CIMString* text = nullptr;
    EXPECT_EQ(shown(getCIMBaseListAsString(list, digits, u"<", nullptr, &text)), "0");
    second = -1;
    // The failing conversion must leave the earlier text alone, so text still reads <1,5, where
    // the 1 comes from the free counted above.
    EXPECT_EQ(shown(getCIMBaseListAsString(list, digits, nullptr, u">", &text)), "13");
    EXPECT_EQ(shown(text), "<1,5");
}

/// Gives the values 0, 1, ... until the item or the move that is told to fail.
struct ScriptedCursor {
    uint32_t last;
    OZMERROR itemResult;
    OZMERROR moveResult;
    uint32_t position = 0;

    // The cursor starts on its first item and is moved only after a read. With last at 2, the
    // moves from 0 and 1 succeed and the one from 2 gives moveResult.
    OZMERROR next() { return position++ == last ? moveResult : OZMERROR_SUCCESS; }

    OZMERROR getItem(void* buffer, uint32_t size) const {
        EXPECT_EQ(size, sizeof(void*));
        // Only the item at last can fail; if itemResult is success, the value is delivered as
        // usual.
        if (position == last) OZM_TRY(itemResult);
        *static_cast<CIMValue**>(buffer) = uint32(position);
        return OZMERROR_SUCCESS;
    }
};

// The end may be reported by the item or by the move, and both count as success. With any other
// error the items already read are not added, so the list keeps only its 9.
TEST(EnumeratorAdapter, OnlyTheEndIsSuccess) {
    const struct {
        ScriptedCursor cursor;
        OZMERROR result;
        const char* list;
    } cases[] = {
        {{2, OZMERROR_SUCCESS, OZMERROR_AT_END}, OZMERROR_SUCCESS, "[9,0,1,2]"},
        {{2, OZMERROR_AT_END}, OZMERROR_SUCCESS, "[9,0,1]"},
        {{0, OZMERROR_AT_END}, OZMERROR_SUCCESS, "[9]"},
        {{2, OZMERROR_SUCCESS, OZMERROR_IO_ERROR}, OZMERROR_IO_ERROR, "[9]"},
        {{2, OZMERROR_NOT_FOUND}, OZMERROR_NOT_FOUND, "[9]"},
    };
    for (const auto& [cursor, result, expected] : cases) {
        OwnedEnumerator enumerator;
        ASSERT_EQ(makeEnumerator(cursor, out(enumerator)), OZMERROR_SUCCESS);
        CIMList* list = listOf({uint32(9)});
        EXPECT_EQ(enumeratorToValueList(enumerator.get(), &list), result);
        EXPECT_EQ(rendered(getCIMValueListAsString, list), expected);
    }

    CIMList* created = nullptr;
    // A null enumerator counts as one without items, and a null list pointer is filled with a new
    // empty list of the matching type.
    EXPECT_EQ(enumeratorToQualifierTypeList(nullptr, &created), OZMERROR_SUCCESS);
    EXPECT_TRUE(isEmptyCIMList(created));
    EXPECT_EQ(getListType(created), kListQualifierType);
}

}  // namespace
}  // namespace kelvor::test
