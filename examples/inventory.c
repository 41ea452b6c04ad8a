#include "inventory.h"

#include <stdlib.h>
#include <string.h>

Device* devices;
Cooling* coolings;

// Devices also lie in a hash table by name, so that finding one costs the same among a million as
// among ten. It doubles whenever it holds as many devices as it has buckets.
static Device* lastDevice;
static Device** buckets;
static size_t bucketCount;  // 0 or a power of 2
static size_t deviceCount;

static size_t bucketOf(const char* name, size_t count) {
    size_t hash = 2166136261u;  // FNV-1a
    for (; *name; ++name) hash = (hash ^ (unsigned char)*name) * 16777619u;
    return hash & (count - 1);
}

// The link that leads to the named device in its bucket, or else the NULL link at the bucket's end.
static Device** linkInBucket(const char* name) {
    Device** link = &buckets[bucketOf(name, bucketCount)];
    while (*link && strcmp((*link)->name, name) != 0) link = &(*link)->sameBucket;
    return link;
}

static bool growBuckets(void) {
    const size_t count = bucketCount ? 2 * bucketCount : 64;
    Device** larger = calloc(count, sizeof *larger);
    if (!larger) return false;
    for (Device* device = devices; device; device = device->next) {
        Device** bucket = &larger[bucketOf(device->name, count)];
        device->sameBucket = *bucket;
        *bucket = device;
    }
    free(buckets);
    buckets = larger;
    bucketCount = count;
    return true;
}

static Cooling** linkToCooling(const Device* fan, const Device* device) {
    Cooling** link = &coolings;
    while (*link && ((*link)->fan != fan || (*link)->device != device)) link = &(*link)->next;
    return link;
}

Device* findDevice(const char* name) {
    return bucketCount ? *linkInBucket(name) : NULL;
}

Cooling* findCooling(const Device* fan, const Device* device) {
    return *linkToCooling(fan, device);
}

bool addDevice(Device device) {
    if (deviceCount == bucketCount && !growBuckets()) return false;
    Device* added = malloc(sizeof device);
    if (!added) return false;
    *added = device;
    added->next = NULL;
    added->previous = lastDevice;
    added->sameBucket = NULL;
    *(lastDevice ? &lastDevice->next : &devices) = added;
    lastDevice = added;
    *linkInBucket(device.name) = added;
    ++deviceCount;
    return true;
}

bool addCooling(Cooling cooling) {
    Cooling* added = malloc(sizeof cooling);
    if (!added) return false;
    *added = cooling;
    *linkToCooling(cooling.fan, cooling.device) = added;
    return true;
}

void addFirstDevices(void) {
    const bool added =
        addDevice((Device){"cpu0", "Processor", .watts = 125, .enabled = true}) &&
        addDevice((Device){"gpu0", "Accelerator", .watts = 300, .enabled = false}) &&
        addDevice((Device){"disk0", "Solid-state disk", .watts = 8, .enabled = true}) &&
        addDevice((Device){"fan0", "Case fan", .watts = 5, .enabled = true, .isFan = true, .speed = 1200}) &&
        addDevice(
            (Device){"fan1", "Rack blower", .watts = 150, .enabled = true, .isFan = true, .speed = 4800});
    if (!added) return;
    addCooling((Cooling){findDevice("fan0"), findDevice("cpu0")});
    addCooling((Cooling){findDevice("fan1"), findDevice("cpu0")});
    addCooling((Cooling){findDevice("fan1"), findDevice("gpu0")});
}

void removeDevice(Device* device) {
    for (Cooling *cooling = coolings, *next; cooling; cooling = next) {
        next = cooling->next;
        if (cooling->fan == device || cooling->device == device) removeCooling(cooling);
    }
    *linkInBucket(device->name) = device->sameBucket;
    *(device->previous ? &device->previous->next : &devices) = device->next;
    *(device->next ? &device->next->previous : &lastDevice) = device->previous;
    --deviceCount;
    free(device);
}

void removeCooling(Cooling* cooling) {
    *linkToCooling(cooling->fan, cooling->device) = cooling->next;
    free(cooling);
}
