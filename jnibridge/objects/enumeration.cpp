// CMPIEnumeration over a Java CloseableIterator, which it uses up.
#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"

namespace kelvor::jni {

namespace {

CMPIEnumeration* cloneEnumeration(const CMPIEnumeration* enumeration) {
    return newClone<CMPIEnumeration>(cloneJavaObject(handleOf(enumeration)), &kEnumerationTable,
                                     "Unable to allocate CMPIEnumeration for clone",
                                     "Could not create global reference to enum.");
}

CMPIData getNext(const CMPIEnumeration* enumeration) {
    LocalRef object = call<"CloseableIterator.next">(enumeration);
    if (!object) throw Failure("Enumeration dois not have any more items");
    if (!isInstanceOf<"CMPIObject">(object.get())) throw Failure("Enumeration item is not a CMPIObject");

    CMPIData data{CMPI_instance, CMPI_goodValue, {.dataPtr = {}}};
    if (call<"CMPIObject.isObjectPath">(object)) {
        data.type = CMPI_ref;
        data.value.ref = newCMPIObjectPath(std::move(object));
    } else {
        data.value.inst = newCMPIInstance(std::move(object));
    }
    return data;
}

CMPIBoolean hasNext(const CMPIEnumeration* enumeration) {
    return call<"CloseableIterator.hasNext">(enumeration);
}

CMPIArray* toArray(const CMPIEnumeration* enumeration) {
    return newCMPIArrayFromJava(call<"CMPIArray.convertObjectIteratorToArray">(enumeration));
}

}  // namespace

constinit const CMPIEnumerationFT kEnumerationTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseRecord<CMPIEnumeration>>,
    .clone = slot<cloneEnumeration>,
    .getNext = slot<getNext>,
    .hasNext = slot<hasNext>,
    .toArray = slot<toArray>,
};

CMPIEnumeration* newCMPIEnumeration(LocalRef iterator) {
    return newRecord<CMPIEnumeration>(std::move(iterator), &kEnumerationTable,
                                      "Unable to allocate CMPIEnumeration.");
}

}  // namespace kelvor::jni
