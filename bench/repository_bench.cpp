// The repository's costs must not grow with what else it holds.
#include <algorithm>
#include <random>

#include "repository/test_repository.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

using namespace test;

constexpr int32_t kMemory = 256 << 20;
constexpr int kDepth = 8;
// Both the size of a batch in amongInstances and the iteration count in twoSizes, as each
// iteration uses up one instance. The sizes measured must be at least this large, or the step
// between stored instances becomes zero.
constexpr int kBatch = 2000;

// Marks the run as failed but does not leave the calling function, so setup code carries on with
// its next call after a refusal.
void require(benchmark::State& state, uint32_t status) {
    if (status != CIM_ERR_SUCCESS) state.SkipWithError("the repository refused a call");
}

// ---- Classes

std::string className(int64_t number) {
    return "Bench_Class" + std::to_string(number);
}

CIMList* described() {
    return listOf({qualifier("Description", textValue(std::string(300, 'd').c_str()))});
}

/// Classes of six properties and a method. A line of kDepth subclasses runs through them at even
/// distances, and every third of the others is an association of the top class. Answers the deepest.
std::string fillWithClasses(benchmark::State& state, const TestRepository& repository, int64_t count) {
    // For 2,000 classes this is 1999 / 8 = 249, so the line is 0, 249, 498 and so on up to 1992;
    // for 9 it is 1, and the line is all there is. A count below kDepth + 1 would make it zero,
    // and the remainder below would divide by zero.
    const int64_t distance = (count - 1) / kDepth;
    for (int64_t i = 0; i < count; ++i) {
        const bool inLine = i % distance == 0;
        CIMList* properties = newCIMPropertyList();
        for (int p = 0; p < 6; ++p) {
            // In an association the first two properties are references to class 0. Of 2,000
            // numbers 667 divide by 3, but the nine of the line do too, as 249 = 3 * 83, which
            // leaves 658 associations.
            CIMValue* value =
                !inLine && i % 3 == 0 && p < 2 ? referenceTo(className(0).c_str()) : none(kTypeUint32);
            appendToList(properties,
                         property((className(i) + '_' + std::to_string(p)).c_str(), value, described()));
        }
        // A class of the line derives from the one before it, the others directly from class 0.
        // Ascending numbers mean that a superclass is created before its subclasses.
        const std::string superclass = i == 0 ? "" : className(inLine ? i - distance : 0);
        CIMMethod* run = method((className(i) + "_Run").c_str(), kTypeUint32,
                                listOf({property("Mode", none(kTypeUint16), described())}), described());
        require(state,
                repository.create(className(i).c_str(),
                                  {superclass.c_str(), listOf({qualifier("Provider", textValue("Bench"))}),
                                   properties, listOf({run})}));
    }
    return className(distance * kDepth);
}

/// Times ask(handle, path of the deepest class).
template <typename Ask>
void askOfDeepest(benchmark::State& state, Ask ask) {
    TestRepository repository(kMemory);
    const OwnedPath deepest(classPath(fillWithClasses(state, repository, state.range(0)).c_str()));
    repository.reopen();  // Leaves nothing to back up.
    for (auto _ : state) require(state, ask(repository.handle, deepest.get()));
}

void readClass(benchmark::State& state) {
    askOfDeepest(state, [](OZMREPHANDLE* handle, CIMObjectPath* deepest) {
        OwnedClass cimClass;
        return ozmrepGetClass(handle, deepest, 0, 1, 0, nullptr, out(cimClass));
    });
}
// Both sizes give the deepest class the same eight ancestors; 2,000 adds 1,991 classes outside its
// line.
BENCHMARK(readClass)->Arg(kDepth + 1)->Arg(2000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
const Ratio kReadClass("deep read of a class, among 2,000 against its ancestors alone", "readClass/2000",
                       "readClass/9", atMost(1.5));

void findProvider(benchmark::State& state) {
    askOfDeepest(state, [](OZMREPHANDLE* handle, CIMObjectPath* deepest) {
        OwnedString provider;
        return ozmrepGetClassProvider(handle, deepest, out(provider));
    });
}
BENCHMARK(findProvider)->Arg(2000)->Iterations(1000000);

/// Filters the rows of some 660 associations.
void findAssociationClasses(benchmark::State& state) {
    // Bench_Class3 is itself an association: 3 is not a multiple of 249, so it lies outside the
    // line, and its references point to Bench_Class0, from which the deepest class descends.
    askOfDeepest(state, [](OZMREPHANDLE* handle, CIMObjectPath* deepest) {
        OwnedEnumerator paths;
        return ozmrepGetAssociationClassNames(handle, deepest, u"Bench_Class3", nullptr, nullptr, out(paths));
    });
}
BENCHMARK(findAssociationClasses)->Arg(2000)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// ---- Instances

CIMInstance* disk(int64_t number) {
    // The number alone decides the key, so a disk built again has the path of the one stored under
    // that number. Reads and deletes rely on it.
    const std::string id = "disk-" + std::to_string(number);
    return instanceOf("Disk", {key("ID", textValue(id.c_str())), property("Size", uint32(number)),
                               property("Model", textValue("A model whose name does not fit into its row"))});
}

/// Makes the periodic copy of the file now, so that none falls into a batch: its cost is that of the disk,
/// and grows with the file. Then does what only the first calls after a start do.
void settle(benchmark::State& state, TestRepository& repository) {
    repository.reopen();
    OwnedEnumerator all;
    require(state, ozmrepEnumerateInstances(repository.handle, classPath("Disk"), 0, 0, nullptr, out(all)));
    require(state, forEachItem<CIMInstance*>(all.get(), [](CIMInstance*) { return OZMERROR_SUCCESS; }));
    // Number -1 is used by neither the filling nor a batch, and deleting it again leaves the
    // repository with the instances it had.
    require(state, repository.create(disk(-1)));
    require(state, ozmrepDeleteInstance(repository.handle, disk(-1)->objectPath));
    gc::collect();
}

/// Times operate(repository, instance) for a batch of new instances, or of stored ones picked at random.
template <typename Operate>
void amongInstances(benchmark::State& state, bool stored, Operate operate) {
    const int64_t count = state.range(0);
    TestRepository repository(kMemory);
    repository.create("Disk", {.properties = listOf({declaredKey("ID", none(kTypeString)),
                                                     property("Size", none(kTypeUint32)),
                                                     property("Model", none(kTypeString))})});
    for (int64_t i = 0; i < count; ++i) require(state, repository.create(disk(i)));
    settle(state, repository);

    gc::Vector<CIMInstance*> batch;
    // Stored picks are evenly spaced and distinct: among 10,000 the step is 5, giving 0, 5 and so
    // on up to 9995, so a delete does not meet an instance already gone. New ones follow the last
    // stored number, here 10,000 to 11,999.
    for (int64_t i = 0; i < kBatch; ++i) batch.push_back(disk(stored ? i * (count / kBatch) : count + i));
    std::shuffle(batch.begin(), batch.end(), std::mt19937(1));
    auto next = batch.begin();
    for (auto _ : state) require(state, operate(repository, *next++));
}

void createInstance(benchmark::State& state) {
    amongInstances(state, false,
                   [](TestRepository& repository, CIMInstance* one) { return repository.create(one); });
}

void readInstance(benchmark::State& state) {
    amongInstances(state, true, [](TestRepository& repository, CIMInstance* one) {
        OwnedInstance found;
        return ozmrepGetInstance(repository.handle, one->objectPath, 0, nullptr, out(found));
    });
}

void deleteInstance(benchmark::State& state) {
    amongInstances(state, true, [](TestRepository& repository, CIMInstance* one) {
        return ozmrepDeleteInstance(repository.handle, one->objectPath);
    });
}

// The iteration count must not exceed kBatch: left to choose, the library could run past the end
// of the batch.
void twoSizes(benchmark::internal::Benchmark* run) {
    run->Arg(10000)->Arg(100000)->Iterations(kBatch)->Unit(benchmark::kMicrosecond);
}
BENCHMARK(createInstance)->Apply(twoSizes);
BENCHMARK(readInstance)->Apply(twoSizes);
BENCHMARK(deleteInstance)->Apply(twoSizes);
// Ten times the instances may take at most twice the time, where a cost linear in their number
// would come near ten times.
const Ratio kCreate("create an instance, among 100,000 against 10,000", "createInstance/100000",
                    "createInstance/10000", atMost(2));
const Ratio kRead("read an instance, among 100,000 against 10,000", "readInstance/100000",
                  "readInstance/10000", atMost(2));
const Ratio kDelete("delete an instance, among 100,000 against 10,000", "deleteInstance/100000",
                    "deleteInstance/10000", atMost(2));

}  // namespace
}  // namespace kelvor::bench
