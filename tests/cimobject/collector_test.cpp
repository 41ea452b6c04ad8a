// The model under collections, with frees carried out at once, and with no memory left.
#include <thread>

#include "support/child_process.h"
#include "support/forced_collections.h"
#include "support/model/builders.h"
#include "support/model/captured_log.h"
#include "support/model/shown.h"

namespace kelvor::test {
namespace {

/// Long enough for its buffer to be handed back when it is freed.
const std::string kLongText(2000, 'x');

// Mixes a reference with a nested path and non-ASCII key, an array holding the long text, and a
// date, so that a copy has to follow several levels of ownership.
CIMList* sampleProperties() {
    CIMValue* target = newCIMValue(kTypeReference, path("h", "ns", "B", listOf({key("id", textValue("é"))})));
    return listOf({property("r", target, listOf({newQualifierKey()})),
                   property("a", newCIMValue(arrayOf(kTypeString), listOf({textValue(kLongText.c_str())}))),
                   property("t", newCIMValue(kTypeDateTime, u"20240101120000.000000+060"))});
}

// The sample properties serve twice, as the class's own and as the method's parameters.
CIMClass* sampleClass() {
    CIMMethod* method = newMethod(string("m"), string("Base"), 1, listOf({flag("Static", true)}), kTypeUint32,
                                  sampleProperties());
    return newCIMClass(string("C"), string("ns"), string("Base"),
                       listOf({qualifier("Version", textValue("2"))}), sampleProperties(), listOf({method}));
}

// Puts the parts of a class into one text for comparison. Lookups use another case than the
// sample's names, and the results are not checked for null, so the class must have the sample's
// method and qualifiers.
std::string described(const CIMClass* cimClass) {
    const CIMMethod* method = findByName<CIMMethod>(cimClass->methods, u"M");
    return shown(cimClass->objectPath) + shown(cimClass->superClassName) +
           shownProperties(cimClass->properties) +
           shown(findByName<CIMQualifier>(cimClass->qualifiers, u"version")->value) +
           shown(method->classOrigin) + shown(getCIMQualifierAt(method->qualifiers, 0)->name) +
           shownProperties(method->parameters);
}

// Replaces a class and an instance by their own copies again and again. Each assignment drops the
// previous original once its copy exists, so a copy that still shared storage with it would soon
// show a different text.
void copiesOutliveTheirOriginals(int generations) {
    OwnedClass cimClass(sampleClass());
    OwnedInstance instance(newInstance(string("C"), string("ns"), sampleProperties()));
    const auto everything = [&] {
        return described(cimClass.get()) + shown(instance.get()) + shown(instance->objectPath);
    };
    const std::string expected = everything();
    for (int generation = 0; generation < generations; ++generation) {
        cimClass = copyOf(cimClass.get());
        instance = copyOf(instance.get());
        ASSERT_EQ(everything(), expected);
    }
}

TEST(Collector, CopiesSurviveCollectionsOnEveryThread) {
    // Declared before the threads, so it is destroyed after they have joined and collections stay
    // forced for as long as they run.
    const ForcedCollections collections;
    std::jthread threads[3];
    for (std::jthread& thread : threads) thread = std::jthread(copiesOutliveTheirOriginals, 500);
}

TEST(Collector, NothingIsFreedEarlyOrTwiceWhileLeaksAreSought) {
    // This runs in a child process because turning the collector off affects the whole process.
    const auto seekLeaks = [] {
        disableGC();  // A collection would report the records of freed values, which are left to it.
        EXPECT_EQ(*setFindLeak(1), 1U);
        copiesOutliveTheirOriginals(20);
    };
    EXPECT_EQ(inChildProcess(seekLeaks), 0);
}

TEST(Collector, ASmallFreedStringStaysReadableForThoseWhoBorrowedIt) {
    // The earlier setting is captured before the next line changes it, and is put back on every
    // way out.
    const ScopeGuard restore([wasOn = isFindingLeaks()] { setFindLeak(wasOn); });
    setFindLeak(0);
    CIMString* borrowed = string("borrowed");
    // The value owns the string and goes with the property, so from here on the local pointer is
    // only a borrower.
    freeProperty(property("p", newCIMValue(kTypeString, borrowed)));
    collectAndChurn();
    EXPECT_EQ(shown(borrowed), "borrowed");
}

/// Fills the heap, then frees it piece by piece, so that the copy runs out at one step after another.
void copyUntilThereIsRoom() {
    // Built before the heap is limited, so that the original is complete.
    const CIMClass* original = sampleClass();
    const CapturedLog log(kLogWarning);
    initializeGC();
    setMaxHeapSize(gc::heapSize() + 512 * 1024);

    // Each block's first word points to the block allocated before it. The list keeps the ballast
    // reachable and needs no memory of its own.
    void* ballast = nullptr;
    // Falling sizes fill the gaps that larger blocks leave, until not even 8 bytes can be had.
    for (const size_t size : {4000, 48, 40, 32, 24, 16, 8}) {
        while (void* block = gc::allocate(size)) *static_cast<void**>(block) = std::exchange(ballast, block);
    }
    EXPECT_EQ(copyCIMClass(original), nullptr);
    const CIMClass* copy = nullptr;
    // Every failed copy is followed by the release of up to 20 blocks, the latest and smallest
    // first, so the next attempt gets a little further before it fails.
    while (ballast && !(copy = copyCIMClass(original))) {
        for (int i = 0; i < 20 && ballast; ++i)
            gc::release(std::exchange(ballast, *static_cast<void**>(ballast)));
        // Collects what the failed attempt left behind, so that it does not use up the room just
        // made.
        invokeGC();
    }

    // Zero lifts the limit again, since describing the copies needs memory too.
    setMaxHeapSize(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(described(copy), described(original));
    EXPECT_THAT(log.messages(), testing::Contains(testing::HasSubstr("Out of Memory")));
}

TEST(Collector, RunningOutOfMemoryIsLoggedAndSurvived) {
    if (!gc::kCollects) GTEST_SKIP() << "The C heap has no limit.";
    EXPECT_EQ(inChildProcess(copyUntilThereIsRoom), 0);
}

}  // namespace
}  // namespace kelvor::test
