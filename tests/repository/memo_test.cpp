// What the repository remembers between calls, by the names of a request however they are spelt.
#include <functional>

#include "fixture.h"

namespace kelvor::repo {

// GoogleTest finds PrintTo through the namespace of its argument, so this has to stand in
// kelvor::repo beside SharedMemo. A failed comparison of two Sizes then prints the four counts by
// name.
void PrintTo(const SharedMemo::Sizes& sizes, std::ostream* out) {
    *out << sizes.classes << " classes, " << sizes.facts << " facts, " << sizes.lists << " lists, "
         << sizes.built << " built";
}

}  // namespace kelvor::repo

namespace kelvor::test {
namespace {

using Memo = RepositoryTest;
using repo::SharedMemo;

// Each question goes through the public calls, and the sizes of the memo tell whether another
// spelling of the same name was taken for a new one.
TEST_F(Memo, AnswersEverySpellingOfANameFromOneEntry) {
    create("Base", {.qualifiers = listOf({qualifier("Provider", textValue("p"))})});
    create("Child", {.superclass = "Base"});
    const auto provider = [&](const char* nameSpace, const char* name) {
        OwnedString found;
        const OZMERROR code = ozmrepGetClassProvider(handle, classPath(name, nameSpace), out(found));
        return code ? Texts{std::to_string(code)} : Texts{shown(found.get())};
    };
    const auto isSubclass = [&](const char* nameSpace, const char* name) {
        // Starts at 9, so a call that leaves the result alone shows up in the text as something
        // other than 0 or 1.
        uint32_t result = 9;
        const OZMERROR code =
            ozmrepIsSubclassOf(handle, classPath(nullptr, nameSpace), widen(name).c_str(), u"child", &result);
        return Texts{std::to_string(code), std::to_string(result)};
    };
    const auto associationClasses = [&](const char* nameSpace, const char* name) {
        return collect<CIMObjectPath>(
            [&](OZMENUMERATOR** paths) {
                // Here the spelling under test is that of the role, while the path names Child
                // throughout and varies in its namespace alone.
                return ozmrepGetAssociationClassNames(handle, classPath("Child", nameSpace), nullptr,
                                                      widen(name).c_str(), nullptr, paths);
            },
            [](const CIMObjectPath* found) { return shown(getObjectPathName(found)); });
    };
    const auto names = [&](bool deep) {
        // Copies deep, because the returned lambda lives on in the table after the parameter of
        // names is gone; a reference would dangle.
        return [this, deep](const char* nameSpace, const char* name) {
            return collectNames([&](OZMENUMERATOR** found) {
                return ozmrepEnumerateClassNames(handle, classPath(name, nameSpace), deep, found);
            });
        };
    };
    const auto whole = [&](const char* nameSpace, const char* name) {
        OwnedClass found;
        const uint32_t status =
            ozmrepGetClass(handle, classPath(name, nameSpace), 0, 1, 0, nullptr, out(found));
        return status ? failedWith(status) : linesOf(found.get());
    };
    // The first spelling of each row fills the memo, and the answer to it is what the others are
    // held against.
    const struct {
        const char* question;
        std::function<Texts(const char* nameSpace, const char* name)> ask;
        std::vector<const char*> spellings;
    } questions[] = {
        {"provider", provider, {"Base", "BASE", "base", "bAsE"}},
        {"subclass", isSubclass, {"Base", "BASE", "base", "bAsE"}},
        {"children", names(false), {"Base", "BASE", "base", "bAsE"}},
        {"descendants", names(true), {"Base", "BASE", "base", "bAsE"}},
        {"whole class", whole, {"Child", "CHILD", "child", "cHiLd"}},
        {"association classes", associationClasses, {"Role", "ROLE", "role", "rOlE"}},
    };
    for (const auto& [question, ask, spellings] : questions) {
        // Keeps the entries of earlier questions out of the count, so that remembered holds what
        // this question alone brought in.
        handle->store->classMemo.forget();
        const Texts first = ask(kNamespace, spellings.front());
        // Must be taken after the first answer and before the loop: it is the size that the next
        // twelve calls, three namespaces by four spellings, may not change.
        const SharedMemo::Sizes remembered = handle->store->classMemo.sizes();
        for (const char* nameSpace : {kNamespace, "ROOT/TEST", "Root/Test"}) {
            for (const char* spelling : spellings) {
                EXPECT_EQ(ask(nameSpace, spelling), first) << question << ' ' << nameSpace << ':' << spelling;
            }
        }
        // Equal answers would not be enough, since they could also have been worked out anew and
        // stored under each spelling. Equal counts rule out such extra entries.
        EXPECT_EQ(handle->store->classMemo.sizes(), remembered) << question;
    }
}

TEST_F(Memo, KeepsNamesApartThatDifferInLettersBeyondASCII) {
    // The names differ only in Ü and ü. Were these folded together, the second create would meet
    // the first class, or one class would answer with the provider of the other; hence the two
    // distinct texts.
    const std::pair<const char*, const char*> providers[] = {{"Über", "upper"}, {"über", "lower"}};
    for (const auto& [name, provider] : providers)
        ASSERT_EQ(create(name, {.qualifiers = listOf({qualifier("Provider", textValue(provider))})}), 0U);
    // The second round asks when both names have been looked up already, so an answer remembered
    // under the wrong one of them would show.
    for (int again = 0; again < 2; ++again) {
        for (const auto& [name, provider] : providers) {
            EXPECT_EQ(read(name).front(), name);
            OwnedString found;
            ASSERT_EQ(ozmrepGetClassProvider(handle, classPath(name), out(found)), OZMERROR_SUCCESS);
            EXPECT_EQ(shown(found.get()), provider) << name;
        }
    }
}

TEST(SharedMemo, ForgetsAllOfAMapThatIsFull) {
    SharedMemo memo;
    const auto nameOf = [](size_t number) { return widen("Class" + std::to_string(number)); };
    // One memo serves all four rows. Each row reads its own count through the member pointer, so
    // what the earlier rows left behind does not disturb it.
    const struct {
        const char* map;
        size_t most;
        std::function<void(std::u16string_view)> remember;
        std::function<bool(std::u16string_view)> knows;
        size_t SharedMemo::Sizes::*size;
    } maps[] = {
        {"classes", SharedMemo::kMostClasses,
         [&](std::u16string_view name) {
             // That a class has no provider is worth remembering too: the lookup must then give an
             // outer optional that has a value, though the provider inside it is empty.
             memo.rememberProvider({u"ns", name}, std::nullopt);
         },
         [&](std::u16string_view name) {
             return memo.provider({u"ns", name}).has_value();
         },
         &SharedMemo::Sizes::classes},
        {"facts", SharedMemo::kMostFacts,
         [&](std::u16string_view name) {
             memo.rememberFact({u"ns", name}, 1);
         },
         [&](std::u16string_view name) {
             return memo.fact({u"ns", name}).has_value();
         },
         &SharedMemo::Sizes::facts},
        {"lists", SharedMemo::kMostLists,
         [&](std::u16string_view name) {
             memo.rememberList({u"ns", name}, std::vector<int>{1, 2});
         },
         [&](std::u16string_view name) {
             return memo.list<int>({u"ns", name}) != nullptr;
         },
         &SharedMemo::Sizes::lists},
        {"built", SharedMemo::kMostBuilt,
         [&](std::u16string_view name) {
             // The address of the memo merely serves as a pointer that is not null; the lookup
             // below names its type, SharedMemo.
             memo.rememberBuilt({u"ns", name}, &memo);
         },
         [&](std::u16string_view name) {
             return memo.built<SharedMemo>({u"ns", name}) != nullptr;
         },
         &SharedMemo::Sizes::built},
    };
    for (const auto& [map, most, remember, knows, size] : maps) {
        // Fills the map exactly to its limit, which must not yet clear it. With a limit of 3 these
        // would be Class0, Class1 and Class2.
        for (size_t number = 0; number < most; ++number) remember(nameOf(number));
        EXPECT_EQ(memo.sizes().*size, most) << map;
        remember(nameOf(0));  // Known already, and so kept with the rest.
        EXPECT_TRUE(knows(nameOf(most - 1))) << map;
        // One new name too many empties the map before it is stored. With a limit of 3, Class3
        // would leave a count of 1, not 3 as if only the oldest entry had made way.
        remember(nameOf(most));
        EXPECT_EQ(memo.sizes().*size, 1U) << map;
        EXPECT_TRUE(knows(nameOf(most))) << map;
        EXPECT_FALSE(knows(nameOf(0))) << map;
    }
}

}  // namespace
}  // namespace kelvor::test
