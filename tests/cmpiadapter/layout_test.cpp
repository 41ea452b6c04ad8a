// The binary interface, which providers built elsewhere depend on.
#include <array>

#include "adapter_test.h"

namespace kelvor::test {
namespace {

// These checks run at compile time, so a changed size stops the build before a test can run. A
// CMPIStatus is a code of 4 bytes, 4 bytes of padding and a pointer at offset 8, which gives 16.
static_assert(sizeof(CMPIValue) == 16 && sizeof(CMPIStatus) == 16 && offsetof(CMPIStatus, msg) == 8);
// With the state at offset 2, two bytes are left for what stands before it. The value starts at 8
// and takes 16 bytes, so 24 leaves no room for a member after it.
static_assert(sizeof(CMPIData) == 24 && offsetof(CMPIData, state) == 2 && offsetof(CMPIData, value) == 8);
static_assert(sizeof(CMPIBoolean) == 1 && sizeof(CMPICount) == 4 && sizeof(CMPIrc) == 4);

/// The slots must fill the table, in this order, from its second word on.
template <typename Table, typename... Slots>
void expectSlots(Slots Table::*... slots) {
    // No slot is ever called or read, so an empty table will do. What is compared is the address
    // of each slot, an object pointer, which lets slots of unlike function types share one array
    // of const void*.
    const Table table{};
    const std::array<const void*, sizeof...(slots)> addresses = {&(table.*slots)...};
    const auto* words = reinterpret_cast<const uint64_t*>(&table);
    // Word 0 is left to whatever opens the table. For CMPIStringFT, release must lie at byte 8,
    // clone at 16 and getCharPtr at 24; if two slots changed places, both would be reported with
    // their word numbers.
    for (size_t i = 0; i < addresses.size(); ++i)
        EXPECT_EQ(addresses[i], words + 1 + i) << typeid(Table).name() << ", word " << 1 + i;
    // This catches a member added at the end of a table but not listed here, which the loop cannot
    // see. Three slots need 8 * (1 + 3) = 32 bytes.
    EXPECT_EQ(sizeof table, 8 * (1 + addresses.size())) << typeid(Table).name();
}

// Each block lists the slots of one table in the order of the binary interface, so a list changes
// only together with that interface. Table is deduced from every argument, so a slot taken from
// another table does not compile.
TEST(Layout, EverySlotIsInItsPlace) {
    {
        using T = CMPIStringFT;
        expectSlots(&T::release, &T::clone, &T::getCharPtr);
    }
    {
        using T = CMPIDateTimeFT;
        expectSlots(&T::release, &T::clone, &T::getBinaryFormat, &T::getStringFormat, &T::isInterval);
    }
    {
        using T = CMPIArrayFT;
        expectSlots(&T::release, &T::clone, &T::getSize, &T::getSimpleType, &T::getElementAt,
                    &T::setElementAt);
    }
    {
        using T = CMPIArgsFT;
        expectSlots(&T::release, &T::clone, &T::addArg, &T::getArg, &T::getArgAt, &T::getArgCount);
    }
    {
        using T = CMPIContextFT;
        expectSlots(&T::release, &T::clone, &T::getEntry, &T::getEntryAt, &T::getEntryCount, &T::addEntry);
    }
    {
        using T = CMPIEnumerationFT;
        expectSlots(&T::release, &T::clone, &T::getNext, &T::hasNext, &T::toArray);
    }
    {
        using T = CMPIResultFT;
        expectSlots(&T::release, &T::clone, &T::returnData, &T::returnInstance, &T::returnObjectPath,
                    &T::returnDone, &T::returnError);
    }
    {
        using T = CMPISelectExpFT;
        expectSlots(&T::release, &T::clone, &T::evaluate, &T::getString, &T::getDOC, &T::getCOD,
                    &T::evaluateUsingAccessor);
    }
    {
        using T = CMPIInstanceFT;
        expectSlots(&T::release, &T::clone, &T::getProperty, &T::getPropertyAt, &T::getPropertyCount,
                    &T::setProperty, &T::getObjectPath, &T::setPropertyFilter, &T::setObjectPath,
                    &T::setPropertyWithOrigin);
    }
    {
        using T = CMPIObjectPathFT;
        expectSlots(&T::release, &T::clone, &T::setNameSpace, &T::getNameSpace, &T::setHostname,
                    &T::getHostname, &T::setClassName, &T::getClassName, &T::addKey, &T::getKey, &T::getKeyAt,
                    &T::getKeyCount, &T::setNameSpaceFromObjectPath, &T::setHostAndNameSpaceFromObjectPath,
                    &T::getClassQualifier, &T::getPropertyQualifier, &T::getMethodQualifier,
                    &T::getParameterQualifier, &T::toString);
    }
    {
        using T = CMPIBroker;
        // These slots point to further tables and not to functions, but the check asks only that
        // each be one word wide.
        expectSlots(&T::bft, &T::eft, &T::xft, &T::mft);
    }
    {
        using T = CMPIBrokerFT;
        expectSlots(&T::brokerName, &T::prepareAttachThread, &T::attachThread, &T::detachThread,
                    &T::deliverIndication, &T::enumerateInstanceNames, &T::getInstance, &T::createInstance,
                    &T::modifyInstance, &T::deleteInstance, &T::execQuery, &T::enumerateInstances,
                    &T::associators, &T::associatorNames, &T::references, &T::referenceNames,
                    &T::invokeMethod, &T::setProperty, &T::getProperty);
    }
    {
        using T = CMPIBrokerEncFT;
        // getMessage2 stands last, five slots after getMessage. Moved next to it, it would shift
        // those five by a word, and a provider already built would call the wrong functions.
        expectSlots(&T::newInstance, &T::newObjectPath, &T::newArgs, &T::newString, &T::newArray,
                    &T::newDateTime, &T::newDateTimeFromBinary, &T::newDateTimeFromChars, &T::newSelectExp,
                    &T::classPathIsA, &T::toString, &T::isOfType, &T::getType, &T::getMessage, &T::logMessage,
                    &T::trace, &T::newCMPIError, &T::openMessageFile, &T::closeMessageFile, &T::getMessage2);
    }
    {
        using T = CMPIBrokerExtFT;
        expectSlots(&T::resolveFileName, &T::newThread, &T::joinThread, &T::exitThread, &T::cancelThread,
                    &T::threadSleep, &T::threadOnce, &T::createThreadKey, &T::destroyThreadKey,
                    &T::getThreadSpecific, &T::setThreadSpecific, &T::newMutex, &T::destroyMutex,
                    &T::lockMutex, &T::unlockMutex, &T::newCondition, &T::destroyCondition, &T::condWait,
                    &T::timedCondWait, &T::signalCondition);
    }
    {
        using T = CMPIBrokerMemFT;
        // Here release comes second, as the partner of mark. It is not the release that opens the
        // tables of the encapsulated objects.
        expectSlots(&T::mark, &T::release, &T::cmpiMalloc, &T::cmpiCalloc, &T::cmpiRealloc, &T::cmpiStrDup,
                    &T::cmpiFree, &T::freeInstance, &T::freeObjectPath, &T::freeArgs, &T::freeString,
                    &T::freeArray, &T::freeDateTime, &T::freeSelectExp);
    }
    {
        using T = CMPIInstanceMIFT;
        // This table and the three below it are filled in by the provider and called by the
        // adapter. All four begin with miName and cleanup.
        expectSlots(&T::miName, &T::cleanup, &T::enumInstanceNames, &T::enumInstances, &T::getInstance,
                    &T::createInstance, &T::modifyInstance, &T::deleteInstance, &T::execQuery);
    }
    {
        using T = CMPIAssociationMIFT;
        expectSlots(&T::miName, &T::cleanup, &T::associators, &T::associatorNames, &T::references,
                    &T::referenceNames);
    }
    {
        using T = CMPIMethodMIFT;
        expectSlots(&T::miName, &T::cleanup, &T::invokeMethod);
    }
    {
        using T = CMPIIndicationMIFT;
        expectSlots(&T::miName, &T::cleanup, &T::authorizeFilter, &T::mustPoll, &T::activateFilter,
                    &T::deActivateFilter, &T::enableIndications, &T::disableIndications);
    }
}

// Sends one request through a loaded library, where the checks above only compare offsets. The
// argument N = 21 has to reach the provider intact for Twice=42 to come back, so a misread
// argument or return value shows up in the text.
TEST(Layout, AProviderBuiltWithoutOurHeadersServesARequest) {
    // Nothing refers to this object again; it is held for what its construction and destruction do
    // around the load.
    const ScriptedProvider adapter;
    const PPAProviderHandle handle = ScriptedProvider::load(u"HandWrittenProvider");
    ASSERT_TRUE(handle.provider);

    const uint32_t n = 21;
    CIMList* in = newCIMPropertyList();
    appendToList(
        in, newProperty(newCIMString(u"N"), nullptr, newCIMValue(kTypeUint32, &n), kTypeUint32, nullptr, 0));
    CIMValue* value = nullptr;
    EXPECT_EQ(show(handle.ops->invokeMethod(handle.provider, testPath(), newCIMString(u"Doubled"), in,
                                            newCIMPropertyList(), &value)),
              "0");
    // The answer is an object path, so its host, namespace, class and key all cross the interface
    // on the way back, and not just a number.
    EXPECT_EQ(show(value), "//elsewhere/root/test:Doubled.Twice=42");
}

}  // namespace
}  // namespace kelvor::test
