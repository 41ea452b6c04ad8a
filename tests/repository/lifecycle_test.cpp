// Opening and closing, the lock, backups, and files that fail or are damaged.
#include <dlfcn.h>

#include <csignal>
#include <functional>
#include <future>
#include <iostream>
#include <numeric>
#include <random>
#include <span>
#include <thread>

#include "fixture.h"
#include "ozmlib/request_hook.h"
#include "ozmrepository/conversions.h"
#include "ozmrepository/rows.h"
#include "store/fair_lock.h"
#include "support/child_process.h"
#include "support/file_faults.h"
#include "support/forced_collections.h"

namespace kelvor::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

using Lifecycle = RepositoryTest;

// Creating this class writes rows of many kinds: a parent, qualifiers on the class, a property and
// a parameter, two references, a default value and a method. That makes it a good subject for
// failing writes and damaged files.
ClassParts sampleParts() {
    const auto described = [] {
        return listOf({qualifier("Description", textValue(std::string(150, 'd').c_str()))});
    };
    return {"Base", described(),
            listOf({property("Left", referenceTo("Base"), described()),
                    property("Right", referenceTo("Base")), property("Provider", textValue("p"))}),
            listOf({method("M", kTypeUint8, listOf({property("P", none(kTypeUint8), described())}))})};
}

// The key is 0 whatever the arguments are, so two calls describe the same instance: one made with
// 'b' and 3 changes the one that was created with 'a' and 2. The Base instances at both ends are
// named but not created by these tests.
CIMInstance* sampleInstance(char label, uint32_t right) {
    const auto end = [](uint32_t id) { return reference(instancePath("Base", {key("ID", uint32(id))})); };
    return instanceOf("Sample",
                      {key("ID", uint32(0)), property("Provider", textValue(std::string(150, label).c_str())),
                       property("Left", end(1)), property("Right", end(right))});
}

// Must come before sampleParts() is used, since that names Base as superclass and as the target of
// its references.
void createBase(const TestRepository& repository) {
    ASSERT_EQ(repository.create("Base", {.properties = listOf({declaredKey("ID", none(kTypeUint32))})}), 0U);
}

TEST(Library, ExportsEveryEntryPoint) {
    // RTLD_NOW resolves the library's undefined symbols while it loads, so a missing one fails
    // here and not at the first call that needs it.
    void* library = dlopen(KELVOR_BINARY_DIR "/lib/ozmrepository.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
// Expanded once for each entry of the list of entry points, so a new entry is checked without a
// change here.
#define EXPECT_EXPORT(slot, name) EXPECT_NE(dlsym(library, #name), nullptr) << #name;
    OZMREP_ENTRY_POINTS(EXPECT_EXPORT)
}

TEST_F(Lifecycle, AChildHandleServesLikeItsParent) {
    OZMREPHANDLE* child = nullptr;
    uint32_t oldFlags = 0;
    ASSERT_EQ(ozmrepGetHandle(handle, &child), OZMERROR_SUCCESS);
    EXPECT_EQ(handle->childCount, 1U);
    // The answer shows that the child works on the repository its parent has open, where this
    // namespace is already present.
    EXPECT_EQ(ozmrepCreateNamespace(child, classPath(nullptr)), CIM_ERR_ALREADY_EXISTS);
    EXPECT_EQ(ozmrepExecQuery(child), OZMERROR_NOT_SUPPORTED);
    ozmrepSetHandleFlags(child, 5, &oldFlags);
    EXPECT_EQ(oldFlags, 2U);

    // Each kind of handle has its own way to close: ozmrepClose refuses a child and
    // ozmrepCloseHandle refuses the parent. Neither refusal may use up the handle, as the child is
    // closed properly right after and the parent is still read.
    EXPECT_EQ(ozmrepClose(child), OZMERROR_INVALID_HANDLE);
    EXPECT_EQ(ozmrepCloseHandle(handle), OZMERROR_INVALID_HANDLE);
    EXPECT_EQ(ozmrepCloseHandle(child), OZMERROR_SUCCESS);
    EXPECT_EQ(handle->childCount, 0U);
}

TEST_F(Lifecycle, AnEnumeratorMakesOtherThreadsWait) {
    OwnedEnumerator names;
    // An open enumerator holds the repository's lock for the thread that opened it until it is
    // released.
    ASSERT_EQ(ozmrepEnumerateNamespaces(handle, nullptr, out(names)), CIM_ERR_SUCCESS);
    std::future<uint32_t> created = std::async(std::launch::async, [&] { return create("Late"); });
    EXPECT_EQ(created.wait_for(50ms), std::future_status::timeout);
    // The same thread may still call in, because the lock lets its owner enter again. The class is
    // absent, so the other thread is really waiting and has not just been slow to report.
    EXPECT_EQ(read("Late"), failedWith(CIM_ERR_NOT_FOUND));
    // Has to precede created.get(), which would otherwise wait for a thread that waits for this
    // enumerator.
    names.reset();
    EXPECT_EQ(created.get(), CIM_ERR_SUCCESS);
}

TEST_F(Lifecycle, ThreadsTakeTurns) {
    createBase(*this);
    create("Sample", sampleParts());
    const Texts expected = read("Sample");
    // Answers either the provider's name or the error code as text, so that one comparison covers
    // both outcomes in the threads below.
    const auto provider = [&] {
        OwnedString name;
        const OZMERROR code = ozmrepGetClassProvider(handle, classPath("Sample"), out(name));
        return code ? std::to_string(code) : shown(name.get());
    };
    const std::string expectedProvider = provider();
    const ForcedCollections collections;
    // Declared after what the threads use by reference. Destruction runs backwards, so the threads
    // are joined first, and the forced collections last until they have ended.
    std::vector<std::jthread> threads;
    // Each thread creates and removes a class of its own name, so the statuses can be foretold;
    // Sample is shared but merely read.
    for (const char* name : {"A", "B", "C", "D"}) {
        threads.emplace_back([&, name] {
            for (int i = 0; i < 40; ++i) {
                // A failed ASSERT returns from the lambda, which ends this thread's loop and
                // leaves the others running.
                ASSERT_EQ(create(name, sampleParts()), CIM_ERR_SUCCESS);
                ASSERT_EQ(read("Sample"), expected);
                ASSERT_THAT(classNames("Base", true), testing::Contains(name));
                // What the shared memo answers, while other threads fill and empty it.
                uint32_t itself = 0;
                ASSERT_EQ(ozmrepIsSuperclassOf(handle, classPath(nullptr), u"Sample", u"Sample", &itself),
                          0U);
                ASSERT_EQ(itself, 1U);
                ASSERT_EQ(provider(), expectedProvider);
                OwnedQualifierType key;
                ASSERT_EQ(ozmrepGetQualifierType(handle, classPath(nullptr), u"Key", out(key)),
                          CIM_ERR_SUCCESS);
                ASSERT_EQ(remove(name), CIM_ERR_SUCCESS);
            }
        });
    }
}

TEST(FairLock, LetsWaitersInInTheOrderInWhichTheyCameAndItsOwnerAgainAtOnce) {
    repo::FairLock lock;
    std::vector<int> order;
    lock.lock();
    // Taken twice by one thread, so it needs two releases, yet the owner counts once in queued().
    lock.lock();
    // More than it has slots, so that some share one.
    constexpr int kWaiters = 100;
    std::vector<std::jthread> waiters;
    // A waiter is started only when the one before it is seen in the queue, which fixes the order
    // of arrival. The owner counts as one: after waiter 0 the queue holds 2, after waiter 99 it
    // holds 101.
    for (int number = 0; number < kWaiters; ++number) {
        waiters.emplace_back([&, number] {
            // Waiters enter twice as well. If the second lock() had to queue, the thread would
            // wait for itself and the test would hang.
            lock.lock();
            lock.lock();
            order.push_back(number);
            lock.unlock();
            lock.unlock();
        });
        while (lock.queued() != static_cast<uint64_t>(number + 2)) std::this_thread::yield();
    }
    // The first of two releases lets nobody in, so the owner and its 100 waiters are still
    // counted.
    lock.unlock();
    EXPECT_EQ(lock.queued(), static_cast<uint64_t>(kWaiters + 1));
    lock.unlock();
    // Asked for at once, and so last.
    lock.lock();
    std::vector<int> expected(kWaiters);
    std::iota(expected.begin(), expected.end(), 0);
    // The vector has no guard but the lock. It can be read here because this thread holds the lock
    // again, behind the waiters that have added their numbers.
    EXPECT_EQ(order, expected);
    lock.unlock();
}

TEST_F(Lifecycle, ACallWaitsOnlyForThoseThatCameBeforeIt) {
    // Built beforehand, so that nothing but the call itself stands between letting go of the lock
    // and asking for it again.
    const OwnedClass late(newCIMClass(string("Late"), nullptr, nullptr, nullptr, nullptr, nullptr));
    CIMObjectPath* const nameSpace = classPath(nullptr);
    OwnedEnumerator names;
    ASSERT_EQ(ozmrepEnumerateNamespaces(handle, nullptr, out(names)), CIM_ERR_SUCCESS);
    // Joins the queue while the enumerator holds the lock. A count of 2, the owner and this
    // reader, tells that it has arrived before the lock is released.
    std::future<Texts> earlier = std::async(std::launch::async, [&] { return read("Late"); });
    while (handle->store->lock.queued() < 2) std::this_thread::yield();
    names.reset();
    // The thread that let go asks again at once, and still comes second.
    EXPECT_EQ(ozmrepCreateClass(handle, nameSpace, late.get()), CIM_ERR_SUCCESS);
    // The reader had its turn before the class was created, so it must not have seen it.
    EXPECT_EQ(earlier.get(), failedWith(CIM_ERR_NOT_FOUND));
}

TEST_F(Lifecycle, ACallWhoseRequestIsNoLongerWantedAtItsTurnDoesNothing) {
    // The request's hook wants it only when it has not waited; once begun, the request is not asked.
    const struct {
        const char* className;
        bool contended;
        bool begun;
        bool runs;
    } cases[] = {
        {"AfterAWait", true, false, false},
        {"WithoutAWait", false, false, true},
        {"BegunBeforeAWait", true, true, true},
    };
    for (const auto& [className, contended, begun, runs] : cases) {
        SCOPED_TRACE(className);
        OwnedEnumerator names;
        // The open enumerator makes the call on the other thread wait. Without it the lock is free
        // and the hook is told that there was no wait.
        if (contended) {
            ASSERT_EQ(ozmrepEnumerateNamespaces(handle, nullptr, out(names)), CIM_ERR_SUCCESS);
        }
        std::future<uint32_t> created =
            std::async(std::launch::async, [&, className = className, begun = begun] {
                // Answers 0, no longer wanted, as soon as the call has waited. Set on the thread
                // that makes the call, before the call is made.
                ozmSetRequestHook([](void*, int waited) { return waited ? 0 : 1; }, nullptr);
                if (begun) ozmRequestBegins();
                const uint32_t status = create(className);
                // Taken away again before the thread ends, so that later calls do not meet this
                // hook.
                ozmSetRequestHook(nullptr, nullptr);
                return status;
            });
        if (contended) {
            while (handle->store->lock.queued() < 2) std::this_thread::yield();
            // Let go only when the call is in the queue; released earlier, it might find the lock
            // free and the case would test nothing.
            names.reset();
        }
        EXPECT_EQ(created.get(), runs ? CIM_ERR_SUCCESS : CIM_ERR_ACCESS_DENIED);
        // The status alone could mislead, so this also checks that the class exists exactly when
        // the call was meant to run.
        EXPECT_EQ(read(className) == failedWith(CIM_ERR_NOT_FOUND), !runs);
    }
}

TEST_F(Lifecycle, ABackupFallsDueByCountAndWaitsForTheOutermostRelease) {
    // Tells which classes are left after a process has made the given number of calls and was then
    // killed. The creation of "Early" is the first call and the loop adds calls - 1, so 5000
    // stands for one creation and 4999 queries.
    const auto survivors = [&](int calls, bool enumerating) {
        // The child process opens the same file, so this process must have let go of it first.
        close();
        const int ended = inChildProcess([&] {
            open();
            create("Early");
            OwnedEnumerator names;
            if (enumerating) ozmrepEnumerateNamespaces(handle, nullptr, out(names));
            // A query is refused as not supported, but it still counts towards the next backup and
            // changes no row.
            for (int i = 1; i < calls; ++i) ozmrepExecQuery(handle);
            // By now the backup is due, but the enumerator still holds the lock. The copy is made
            // when that is released, so it includes "Inside" and not "Late", which comes after.
            if (enumerating) create("Inside");
            names.reset();
            if (enumerating) create("Late");
            // SIGKILL cannot be caught, so the repository is not closed and no copy is written on
            // the way out. What the next open finds comes from the last backup.
            std::raise(SIGKILL);
        });
        EXPECT_EQ(ended, killedBy(SIGKILL));
        open();
        Texts found = classNames(nullptr, true);
        // Clears the way for the next round, which creates "Early" again. Where it did not
        // survive, the removal finds nothing and does no harm.
        remove("Early");
        return found;
    };
    EXPECT_THAT(survivors(4999, false), IsEmpty());
    EXPECT_THAT(survivors(5000, false), ElementsAre("Early"));
    EXPECT_THAT(survivors(5000, true), ElementsAre("Early", "Inside"));
}

TEST_F(Lifecycle, AFailedBackupRefusesChangesWithItsReasonUntilOneIsWritten) {
    ASSERT_EQ(create("Early"), CIM_ERR_SUCCESS);
    const auto refused = [&](const char* name) {
        // Empties whatever reason an earlier call left, so that the one taken below belongs to
        // this creation.
        ozmTakeRefusal();
        const uint32_t status = create(name);
        const char16_t* reason = ozmTakeRefusal();
        return status == CIM_ERR_FAILED && reason && narrow(reason).find("backup") != std::string::npos;
    };
    {
        // Lets each rename fail for as long as the object lives, so a backup cannot take its final
        // name, while other file operations go on working.
        const FileFault fault({.only = OZMFileOperation::Rename, .lasting = true});
        // Enough calls to make a backup fall due, which then runs into the fault.
        for (int i = 0; i < 5000; ++i) ozmrepExecQuery(handle);
        ASSERT_TRUE(fault.struck());
        EXPECT_TRUE(refused("Late"));
        EXPECT_EQ(remove("Early"), CIM_ERR_FAILED);
        // Reading goes on while changes are refused.
        EXPECT_NE(read("Early"), failedWith(CIM_ERR_FAILED));
        EXPECT_TRUE(refused("Late"));  // The copy was tried again first.
    }
    // The next change finds room for the copy that it needs.
    EXPECT_EQ(create("Late"), CIM_ERR_SUCCESS);
    // A creation that succeeds leaves no reason behind.
    EXPECT_EQ(ozmTakeRefusal(), nullptr);
    EXPECT_THAT(classNames(nullptr, true), ElementsAre("Early", "Late"));
}

TEST_F(Lifecycle, AFailedOpenLetsGoOfTheFile) {
    close();
    // Fails the first file operation of an open, then the second, and so on. The loop ends when an
    // open needs fewer than n operations, so that each of them has had its turn to fail.
    for (int n = 1;; ++n) {
        // Both files go, so that each round fails at the same step of creating a new repository.
        std::filesystem::remove("repository");
        std::filesystem::remove("repository.backup");
        {
            const FileFault fault({.nth = n});
            // The status is not checked, because the fault need not make the open fail. What
            // counts is that the file can be opened afterwards.
            ozmrepOpen(nullptr, 0, 0, &handle);
            if (!fault.struck()) break;
        }
        close();
        // The fault is gone by now. If the failed open had kept the file or its lock, this one
        // could not succeed.
        ASSERT_NO_FATAL_FAILURE(open()) << n;
        ASSERT_EQ(ozmrepCreateNamespace(handle, classPath(nullptr)), CIM_ERR_SUCCESS) << n;
        close();
    }
}

/// Each change is made with its n-th write failing, once or from then on, for every n.
class FailingWrites : public RepositoryTest {
protected:
    using Change = std::function<uint32_t()>;

    Texts contents() const {
        Texts all = read("Sample");
        // Just the path of this instance is used, and its key is 0 for any label, so it finds the
        // stored instance before and after a change.
        for (const std::string& line : read(sampleInstance('x', 0)->objectPath)) all.push_back(line);
        all.push_back(snapshot());
        return all;
    }

    /// Runs the change on the given file, then starts anew. Answers whether the fault struck.
    bool attempt(const std::string& file, const FileFault::Plan& plan, const Change& change,
                 uint32_t& status) {
        close();
        // Puts back the same bytes while the repository is closed, so that each attempt starts
        // from the same state and the n-th operation is the same one.
        writeFile("repository", file);
        open();
        // An optional, so that the fault can be lifted before the repository is closed and opened
        // again.
        std::optional<FileFault> fault(plan);
        status = change();
        const bool struck = fault->struck();
        fault.reset();
        close();
        // A new start makes the comparison that follows rest on the file and not on anything kept
        // in memory.
        open();
        return struck;
    }

    // Makes the change once undisturbed to learn the two permitted outcomes, then repeats it with
    // faults. The last attempt meets no fault and leaves the change made, so a following call
    // builds on it: a class is first created and then removed.
    void expectAllOrNothing(const Change& change) {
        const Texts before = contents();
        // Closed before it is read, so that the bytes are those of a repository that was shut down
        // properly.
        close();
        const std::string file = readFile("repository");
        open();
        ASSERT_EQ(change(), CIM_ERR_SUCCESS);
        const Texts after = contents();
        ASSERT_NE(after, before);

        int failures = 0;
        uint32_t status = 0;
        for (const bool lasting : {false, true}) {
            // Ends with the first n beyond the operations that the change needs, since no fault
            // strikes then.
            for (int n = 1; attempt(file, {.nth = n, .lasting = lasting}, change, status); ++n) {
                // A struck fault need not fail the change. The status decides which state is
                // expected, and anything between the two is an error.
                ASSERT_EQ(contents(), status == CIM_ERR_SUCCESS ? after : before) << n << ' ' << lasting;
                failures += status == CIM_ERR_FAILED;
            }
        }
        // At least one fault must have failed the change, or the loop would have shown nothing
        // about undoing it.
        EXPECT_GT(failures, 0);
    }
};

TEST_F(FailingWrites, LeaveAClassWholeOrAbsent) {
    createBase(*this);
    expectAllOrNothing([&] { return create("Sample", sampleParts()); });
    expectAllOrNothing([&] { return remove("Sample"); });
}

TEST_F(FailingWrites, LeaveAnInstanceAsItWas) {
    createBase(*this);
    create("Sample", sampleParts());
    CIMInstance* changed = sampleInstance('b', 3);
    expectAllOrNothing([&] { return create(sampleInstance('a', 2)); });
    // Works on the instance that the line above left in place, changing its label to 'b' and its
    // right end to 3; the deletion after it removes the same one.
    expectAllOrNothing([&] { return ozmrepModifyInstance(handle, changed->objectPath, changed, nullptr); });
    expectAllOrNothing([&] { return ozmrepDeleteInstance(handle, changed->objectPath); });
}

// Reading and writing could change together and still satisfy the other tests. Fixing the stored
// bytes makes a change of the file's layout show up here.
TEST_F(Lifecycle, TheElementOfAClassHasFixedBytes) {
    create("Link", {.properties = listOf({property("To", referenceTo("Link"))})});
    close();
    // An ID has 16 bytes: two of 0xFF, six zeros, the counter and seven zeros.
    const auto id = [](char counter) { return "\xFF\xFF\0\0\0\0\0\0"s + counter + std::string(7, '\0'); };
    const std::string head = std::string(16, '\0') + std::string(6, '\xFF') + "\0\0"s;
    // The name has 64 bytes of room: four letters and a terminator, then 59 bytes of 0xDD.
    const std::string name =
        "\x40\0\0\0\4\0\0\0"s + head + "Link\0"s + std::string(59, '\xDD') + std::string(8, '\0');
    const std::string record =
        id(1) + "\3\0\0\0\0\0\0\0"s + id(0) + name + std::string(16, '\xFF') + "\x08\0\0\0\0\0\0\0"s;
    // The record may lie anywhere in the file; its place is not fixed by this test.
    EXPECT_NE(readFile("repository").find(record), std::string::npos);
}

TEST_F(Lifecycle, ADamagedFileGivesErrorsOrOtherAnswersButNoCrash) {
    createBase(*this);
    create("Sample", sampleParts());
    create(sampleInstance('a', 2));
    close();
    const std::string whole = readFile("repository");
    std::vector<size_t> used;
    for (size_t i = 0; i < whole.size(); ++i) {
        // Zeros and 0xDD bytes are mostly unused room, so leaving them out directs the damage at
        // bytes that carry something.
        if (whole[i] != 0 && whole[i] != '\xDD') used.push_back(i);
    }

    // The fixed seed gives the same damage in each run, so a crash can be repeated.
    std::mt19937 random(1);
    int unreadable = 0;
    for (int round = 0; round < 150; ++round) {
        std::string damaged = whole;
        for (int i = 0; i < 8; ++i) damaged[used[random() % used.size()]] = static_cast<char>(random());
        writeFile("repository", damaged);
        // With a backup present the open could fall back on a sound copy, and the damage would not
        // be met.
        std::filesystem::remove("repository.backup");
        // Refusing the file is a permitted answer, and then there is nothing to call.
        if (ozmrepOpen(nullptr, 0, 0, &handle) != OZMERROR_SUCCESS) continue;

        CIMInstance* sample = sampleInstance('b', 3);
        OwnedClass cimClass;
        OwnedInstance found;
        OwnedEnumerator paths;
        // From here on the results are not checked, as errors and odd answers are both allowed.
        // Failed reads of the class are counted to show that some damage was really met.
        unreadable += ozmrepGetClass(handle, classPath("Sample"), 0, 1, 0, nullptr, out(cimClass)) != 0;
        ozmrepGetInstance(handle, sample->objectPath, 0, nullptr, out(found));
        ozmrepGetReferenceClassNames(handle, classPath("Sample"), nullptr, u"Left", out(paths));
        paths.reset();
        ozmrepModifyInstance(handle, sample->objectPath, sample, nullptr);
        ozmrepDeleteInstance(handle, sample->objectPath);
        remove("Sample");
        close();
    }
    EXPECT_GT(unreadable, 0);
}

// After a failed rename the next change simply tries the copy again. A failed sync is final for
// the running repository: changes stay refused, though reading goes on, until it is opened anew.
TEST_F(Lifecycle, AFailedSyncRefusesChangesUntilARestartWhichGoesBackToTheLastBackup) {
    ASSERT_EQ(create("Early"), CIM_ERR_SUCCESS);
    for (int i = 0; i < 5000; ++i) ozmrepExecQuery(handle);  // The copy holds "Early".
    // Made after the copy, so it exists in the main file alone and shows later which of the two a
    // restart used.
    ASSERT_EQ(create("Late"), CIM_ERR_SUCCESS);
    {
        // Strikes once and is not lasting, so the refusals below cannot come from further
        // failures.
        const FileFault fault({.only = OZMFileOperation::Sync});
        for (int i = 0; i < 5000; ++i) ozmrepExecQuery(handle);
        ASSERT_TRUE(fault.struck());
    }
    // Trying twice shows that the first refusal does not clear the condition.
    for (const char* name : {"Refused", "Refused_Again"}) {
        ozmTakeRefusal();
        EXPECT_EQ(create(name), CIM_ERR_FAILED);
        const char16_t* reason = ozmTakeRefusal();
        ASSERT_NE(reason, nullptr);
        EXPECT_THAT(narrow(reason), HasSubstr("cannot be trusted"));
    }
    EXPECT_THAT(classNames(nullptr, true), ElementsAre("Early", "Late"));
    // Closing reports the failure too, instead of ending as if the file were in order.
    EXPECT_EQ(close(), OZMERROR_OBJECT_INVALID);

    open();
    // "Late" had been created with success, but it is lost with the file that could not be synced.
    EXPECT_THAT(classNames(nullptr, true), ElementsAre("Early"));
    EXPECT_EQ(create("Late"), CIM_ERR_SUCCESS);
}

constexpr size_t kFileHeader = 92;
// Page n starts at 92 + n * 2048, so page 2 starts at 4188.
constexpr size_t kPageBytes = 2048;

// Copies the bytes instead of casting the pointer, because an offset in the file need not be
// aligned for a word. The caller must make sure that four bytes are left at the offset.
uint32_t wordIn(const std::string& file, size_t offset) {
    uint32_t word = 0;
    std::memcpy(&word, file.data() + offset, sizeof(word));
    return word;
}

struct Flip {
    // Counted from the start of the file, with the bit from 0 to 7 within that byte.
    size_t offset;
    int bit;
    std::string where;
};

/// The bits of a field to flip, numbered from the field's first byte.
struct Field {
    // Counted from the start of the record, page or slot that holds the field.
    size_t offset;
    std::vector<int> bits;
};

// Turns each bit of a field into a byte and a bit within it: bit 31 of the field at 84 becomes
// byte 87, bit 7.
void addFlips(std::vector<Flip>& flips, size_t start, std::span<const Field> fields,
              const std::string& where) {
    for (const Field& field : fields) {
        for (const int bit : field.bits)
            flips.push_back(
                {start + field.offset + bit / 8, bit % 8, where + " +" + std::to_string(field.offset)});
    }
}

/// Stops the repository cleanly and starts it on each flipped copy of its file, beside the sound backup.
/// Each start serves exactly what was stored, or refuses and leaves both files as they are; the backup
/// holds it all either way.
void expectEachServedAsStoredOrRefused(TestRepository& repository, const std::function<Texts()>& contents,
                                       const std::function<std::vector<Flip>(const std::string&)>& flipsIn) {
    const Texts stored = contents();
    repository.close();
    const std::string file = readFile("repository");
    const std::string backup = readFile("repository.backup");
    const auto expectBackupHoldsItAll = [&] {
        // Without the main file an open has to rebuild it from the backup.
        std::filesystem::remove("repository");
        ASSERT_NO_FATAL_FAILURE(repository.open());
        EXPECT_EQ(contents(), stored);
        repository.close();
    };
    // Makes sure that the backup is whole before the first flip, since the later checks measure
    // against it.
    ASSERT_NO_FATAL_FAILURE(expectBackupHoldsItAll());

    const std::vector<Flip> flips = flipsIn(file);
    int served = 0;
    int refused = 0;
    for (const auto& [offset, bit, where] : flips) {
        SCOPED_TRACE(testing::Message() << where << ", bit " << bit);
        std::string flipped = file;
        flipped[offset] = static_cast<char>(flipped[offset] ^ (1 << bit));
        // Both files are written anew for each flip, so nothing that an earlier start changed
        // carries over.
        writeFile("repository", flipped);
        writeFile("repository.backup", backup);
        // Calls the library directly, as a refusal is a permitted outcome here. The handle goes
        // into the repository because contents() reads through it.
        if (ozmrepOpen(nullptr, 0, 0, &repository.handle) == OZMERROR_SUCCESS) {
            ++served;
            EXPECT_EQ(contents(), stored);
            EXPECT_EQ(repository.close(), OZMERROR_SUCCESS);
            // A flip that changed nothing that is read may have been copied over the backup.
            if (readFile("repository.backup") != backup) {
                ASSERT_NO_FATAL_FAILURE(expectBackupHoldsItAll());
            }
        } else {
            ++refused;
            // Compared inside EXPECT_TRUE, so that a failure does not print two whole binary
            // files.
            EXPECT_TRUE(readFile("repository") == flipped);
            EXPECT_TRUE(readFile("repository.backup") == backup);
        }
        // Stops at the first flip that fails; the trace names its place and bit.
        if (testing::Test::HasFailure()) break;
    }
    // If each start were refused, no comparison of contents would have been made.
    EXPECT_GT(served, 0);
    std::cout << flips.size() << " flips: " << served << " starts, " << refused << " refused\n";
}

/// Single bits flipped in what a start relies on: each record of the catalogue, field by field, and the
/// headers of the tables' root pages.
TEST_F(Lifecycle, AFlippedBitInTheCatalogueOrARootPageIsServedAsStoredOrRefusedAndSparesTheBackup) {
    createBase(*this);
    create("Sample", sampleParts());
    // Kept for its path, which contents() uses again after each start.
    CIMInstance* sample = sampleInstance('a', 2);
    create(sample);
    const auto contents = [&] {
        Texts all = read("Sample");
        for (const std::string& line : read(sample->objectPath)) all.push_back(line);
        all.push_back(snapshot());
        return all;
    };
    // id, name (two code units and a terminator), type, search page, sequence page, reserved, next
    // identifier, item size, flags.
    const Field recordFields[] = {{0, {0}},
                                  {8, {3}},
                                  {16, {0, 5, 9, 14}},
                                  {18, {1, 6, 15}},
                                  {80, {0, 1, 2, 3, 8, 31}},
                                  {84, {0, 1, 2, 3, 4, 16, 31}},
                                  {88, {0, 3, 31}},
                                  {92, {0}},
                                  {96, {0}},
                                  {104, {0, 5}},
                                  {112, {0, 3, 5, 7, 10, 31}},
                                  {116, {0, 2, 12, 13, 14, 31}}};
    // The page header, the page's links, and the header of its item tree or block page.
    const Field pageFields[] = {{0, {2}},  {4, {1}},      {8, {0}},  {12, {0}}, {16, {0, 2}}, {24, {0}},
                                {28, {0}}, {32, {0, 31}}, {36, {0}}, {40, {0}}, {44, {0}},    {48, {1}},
                                {52, {0}}, {56, {0, 4}},  {60, {0}}, {64, {0}}, {68, {0}},    {72, {0}}};
    const char16_t* chains[] = {u"ROOT",          u"SysVarString",   u"SysBinary",           u"Elements",
                                u"ElementsIndex", u"QualifierTypes", u"QualifierTypesIndex", u"Hierarchy",
                                u"Parameters",    u"Properties",     u"Qualifiers",          u"InstanceProps",
                                u"References",    u"Providers"};

    // The places are looked up in the file, since the pages of the tables are known only from the
    // catalogue itself.
    expectEachServedAsStoredOrRefused(*this, contents, [&](const std::string& file) {
        std::vector<Flip> flips;
        const size_t cataloguePage = kFileHeader + wordIn(file, 80) * kPageBytes;
        for (const char16_t* chain : chains) {
            std::u16string key = chain;
            // Searching with the terminator keeps "Elements" from matching the beginning of
            // "ElementsIndex".
            key.push_back(u'\0');
            const std::string bytes(reinterpret_cast<const char*>(key.data()), key.size() * 2);
            const size_t found = file.find(bytes, cataloguePage);
            EXPECT_LT(found, cataloguePage + kPageBytes) << narrow(chain);
            // The lambda returns a value, so it cannot use ASSERT. The failure is recorded above
            // and this table is passed over, as its offsets would be meaningless.
            if (found >= cataloguePage + kPageBytes) continue;
            // The name stands 16 bytes into its record.
            const size_t record = found - 16;
            addFlips(flips, record, recordFields, narrow(chain) + " record");
            // The word at 84 holds the number of the table's root page, which is turned into an
            // offset as for the catalogue.
            const size_t root = kFileHeader + wordIn(file, record + 84) * kPageBytes;
            addFlips(flips, root, pageFields, narrow(chain) + " root page");
        }
        return flips;
    });
}

/// Single bits flipped in what the use of the tables relies on beyond their root pages: each field of
/// the header of every used slot of a block page, and the item size of every item tree. The long values
/// have one block and several, in both stores.
TEST_F(Lifecycle, AFlippedBitInABlockOrAnItemSizeIsServedAsStoredOrRefusedAndSparesTheBackup) {
    createBase(*this);
    create("Sample", sampleParts());
    CIMInstance* sample = sampleInstance('a', 2);
    create(sample);
    // Names beyond their room of 64, in one block of 128 and in two; a value beyond its room of 32 in
    // one block of 64.
    const std::string oneBlock(70, 'n');
    const std::string twoBlocks(200, 'm');
    create("Long", {.properties = listOf({property(oneBlock.c_str(), textValue(std::string(40, 'v').c_str())),
                                          property(twoBlocks.c_str(), textValue("w"))})});
    const auto contents = [&] {
        Texts all = read("Sample");
        for (const std::string& line : read("Long")) all.push_back(line);
        for (const std::string& line : read(sample->objectPath)) all.push_back(line);
        all.push_back(snapshot());
        return all;
    };
    // In use, length of the value, length of the block, next page, next slot.
    const Field slotFields[] = {{0, {0, 8}},
                                {4, {0, 2, 5, 6, 7, 9, 31}},
                                {8, {0, 1, 3, 5, 6, 7, 30}},
                                {12, {0, 1, 4, 31}},
                                {16, {0, 2, 15}}};
    const Field itemSize[] = {{12, {0, 1, 2, 3, 5, 8, 31}}};
    // Offsets within a page: the area begins at 44, and its four-byte kind is read 4 bytes further
    // on.
    constexpr size_t kArea = 44;
    constexpr size_t kSlotHeader = 20;

    expectEachServedAsStoredOrRefused(*this, contents, [&](const std::string& file) {
        std::vector<Flip> flips;
        size_t slots = 0;
        // Visits whole pages one after another, whether or not a table still uses them.
        for (size_t page = kFileHeader; page + kPageBytes <= file.size(); page += kPageBytes) {
            const std::string where = "page " + std::to_string((page - kFileHeader) / kPageBytes);
            const std::string kind = file.substr(page + kArea + 4, 4);
            // The kind is four bytes long, so the zero has to be added for the comparison to
            // match.
            if (kind == "BTR"s + '\0') addFlips(flips, page + kArea, itemSize, where + " item size");
            if (kind != "BPG"s + '\0') continue;
            const uint32_t blockSize = wordIn(file, page + kArea + 12);
            for (uint32_t slot = 0; slot < wordIn(file, page + kArea + 16); ++slot) {
                // Slots lie one behind the other, each a header of 20 bytes and its block. With
                // blocks of 128 bytes slot 2 starts at 44 + 28 + 2 * 148 = 368 within the page.
                const size_t header = page + kArea + 28 + slot * (kSlotHeader + blockSize);
                // A slot whose first word is 0 is not in use, so flips in it are left out.
                if (wordIn(file, header) == 0) continue;
                ++slots;
                addFlips(flips, header, slotFields, where + " slot " + std::to_string(slot));
            }
        }
        // Guards against a walk that finds nothing: too few used slots would mean that the long
        // values are not in blocks or that the offsets no longer fit.
        EXPECT_GE(slots, 10U);
        return flips;
    });
}

TEST_F(Lifecycle, ToolsCanWalkAndConvertTheElements) {
    createBase(*this);
    create("Sample", sampleParts());
    create(sampleInstance('a', 2));
    // Expects exactly one record of the type. The enumerator already stands on its first record
    // when opened, so moving on once must reach the end.
    const auto only = [&](OZMREPElementType type) {
        OwnedEnumerator records;
        OZMREPELEMENT element{};
        EXPECT_EQ(ozmrepintGetElementsByTypeID(handle, type, out(records)), OZMERROR_SUCCESS);
        EXPECT_EQ(ozmEnumeratorGetItem(records.get(), &element, sizeof(element)), OZMERROR_SUCCESS);
        EXPECT_EQ(ozmEnumeratorMoveNext(records.get()), OZMERROR_AT_END);
        return element;
    };

    const OZMDBID instanceID = only(OZMREPElementType::Instance).id;
    OwnedInstance found;
    // The list narrows the result to Left, although the stored instance has other properties.
    ASSERT_EQ(instanceIDToCCIM(handle, &instanceID, listOf({string("Left")}), out(found)), OZMERROR_SUCCESS);
    EXPECT_EQ(shown(found->objectPath), "/root/test:Sample.ID=0");
    EXPECT_EQ(shownProperties(found->properties), "Left=/root/test:Base.ID=1");

    // The one method is declared by Sample, so its scope is the ID of that class. Setting the ID
    // alone is enough for the lookup of the superclass.
    const OZMREPELEMENT sample = {.id = only(OZMREPElementType::Method).scopingID};
    OZMREPELEMENT base{};
    OwnedClass cimClass;
    ASSERT_EQ(classGetSuperclass(handle, &sample, &base), OZMERROR_SUCCESS);
    ASSERT_EQ(classToCCIM(handle, &base, 0, nullptr, out(cimClass)), OZMERROR_SUCCESS);
    EXPECT_THAT(linesOf(cimClass.get()), ElementsAre("Base", "ID: UINT32 (null) key"));

    // Deletes by name, type and scope instead of by ID; the name is found in spite of its upper
    // case.
    EXPECT_EQ(ozmrepintDeleteElementByPK(handle, u"BASE", 3, &base.scopingID, nullptr), OZMERROR_SUCCESS);
    EXPECT_EQ(read("Base"), failedWith(CIM_ERR_NOT_FOUND));
    // Sample outlives its superclass and stays readable, but its first line no longer ends in " :
    // Base".
    EXPECT_EQ(read("Sample", {.qualifiers = false}).front(), "Sample");
}

TEST_F(Lifecycle, ARowThatAToolDeletesStaysDeleted) {
    createBase(*this);
    create("Sample", sampleParts());
    ASSERT_NE(read("Sample", {.qualifiers = false}).front(), "Sample");
    OZMDBID sampleID{};
    OZMREPHIERARCHYROW parent{};
    ASSERT_EQ(classIDFromCIMObjectPath(handle, nullptr, classPath("Sample"), &sampleID), OZMERROR_SUCCESS);
    {
        // Lives in a block of its own, so that it is released before the row is deleted.
        OwnedEnumerator rows;
        ASSERT_EQ(ozmrepintGetParents(handle, &sampleID, out(rows)), OZMERROR_SUCCESS);
        ASSERT_EQ(ozmEnumeratorGetItem(rows.get(), &parent, sizeof(parent)), OZMERROR_SUCCESS);
    }

    EXPECT_EQ(ozmrepintDeleteHierarchy(handle, &parent), OZMERROR_SUCCESS);
    EXPECT_EQ(read("Missing"), failedWith(CIM_ERR_NOT_FOUND));  // A failed call undoes only its own changes.
    // The failed read in between must not bring the row back, so there is nothing left to delete.
    EXPECT_EQ(ozmrepintDeleteHierarchy(handle, &parent), OZMERROR_NOT_FOUND);
    EXPECT_EQ(read("Sample", {.qualifiers = false}).front(), "Sample");
}

/// The first row of what select(arguments..., OZMENUMERATOR**) finds.
template <typename Row, typename Select, typename... Arguments>
Row firstRow(Select select, Arguments... arguments) {
    OwnedEnumerator rows;
    Row row{};
    EXPECT_EQ(select(arguments..., out(rows)), OZMERROR_SUCCESS);
    EXPECT_EQ(ozmEnumeratorGetItem(rows.get(), &row, sizeof(row)), OZMERROR_SUCCESS);
    return row;
}

TEST_F(Lifecycle, ToolsCanReadAndDeleteTheRowsOfMembers) {
    createBase(*this);
    create("Sample", sampleParts());
    create(sampleInstance('a', 2));
    const auto first = [&](OZMREPElementType type) {
        auto element = firstRow<OZMREPELEMENT>(ozmrepintGetElementsByTypeID, handle, type);
        // Callers use the IDs, which are plain values, so the rest can be released at once. The
        // texts of the returned element must not be used.
        EXPECT_EQ(ozmrepintFreeElement(&element), OZMERROR_SUCCESS);
        return element;
    };
    // Deleting a second time has to find nothing, which shows that the first call removed the very
    // row it was given.
    const auto expectDeletedOnce = [&](auto deleteRow, const auto& row) {
        EXPECT_EQ(deleteRow(handle, &row), OZMERROR_SUCCESS);
        EXPECT_EQ(deleteRow(handle, &row), OZMERROR_NOT_FOUND);
    };
    const OZMDBID instanceID = first(OZMREPElementType::Instance).id;
    const OZMDBID sampleID = first(OZMREPElementType::Method).scopingID;
    const OZMDBID baseID = firstRow<OZMREPHIERARCHYROW>(ozmrepintGetParents, handle, &sampleID).relatedID;

    auto id = firstRow<OZMREPINSTANCEPROPROW>(ozmrepintGetInstancePropsEnumerator, handle, 1, &instanceID);
    OwnedProperty stored;
    // Converted before the deletion below, which takes away the declaration of this property.
    ASSERT_EQ(instpropToCCIM(handle, &id, out(stored)), OZMERROR_SUCCESS);
    EXPECT_EQ(shown(stored.get()), "ID: UINT32 0 key");
    // The row carries nothing but the ID, which is enough to find it. What goes is the declaration
    // in Base; the row is still needed for its ID until then and is freed afterwards.
    expectDeletedOnce(ozmrepintDeleteProperty, OZMREPPROPERTYROW{id.propertyID});
    EXPECT_EQ(ozmrepintFreeInstanceProp(&id), OZMERROR_SUCCESS);

    auto description = firstRow<OZMREPQUALIFIERROW>(ozmrepintGetQualifiersByElement, handle, &sampleID);
    expectDeletedOnce(ozmrepintDeleteQualifier, description);
    EXPECT_EQ(ozmrepintFreeQualifier(&description), OZMERROR_SUCCESS);
    expectDeletedOnce(ozmrepintDeleteParameter, OZMREPPARAMETERROW{first(OZMREPElementType::Parameter).id});

    repo::Held<OZMREPREFERENCEROW> leftToRight;
    // Left and Right both refer to Base, so both ends have the same ID and the roles alone tell
    // the two rows of this association apart.
    leftToRight.refID = leftToRight.associatorID = baseID;
    leftToRight.associationID = sampleID;
    repo::setText(leftToRight.refRole, u"Left");
    repo::setText(leftToRight.associatorRole, u"Right");
    OZMREPREFERENCEROW link{};
    ASSERT_EQ(ozmrepintQueryRefsPK(handle, &leftToRight, &link), OZMERROR_SUCCESS);
    expectDeletedOnce(ozmrepintDeleteReference, link);
    // Exchanges the two texts within the row, so the single call that frees it below still
    // releases both.
    std::swap(link.refRole, link.associatorRole);
    expectDeletedOnce(ozmrepintDeleteReference, link);  // The way back is a row of its own.
    EXPECT_EQ(ozmrepintFreeReference(&link), OZMERROR_SUCCESS);

    // The class has lost its description, the inherited ID and the parameter, and nothing else.
    EXPECT_EQ(ozmrepintInitNamespaceCache(handle), OZMERROR_SUCCESS);
    // Left keeps its own description because the deleted qualifier belonged to the class, and M is
    // shown without P. Base is still named, since the row that links Sample to it was not touched.
    EXPECT_THAT(read("Sample"),
                ElementsAre("Sample : Base", AllOf(StartsWith("Left"), HasSubstr("[Description=")),
                            StartsWith("Provider"), StartsWith("Right"), "M(): UINT8"));
}

}  // namespace
}  // namespace kelvor::test
