#include "inventory.h"

#include <stdlib.h>
#include <string.h>

Device* devices;
Cooling* coolings;

// These two answer the link that leads to the item, or else the NULL link at the end of the list.
static Device** linkToDevice(const char* name) {
    Device** link = &devices;
    while (*link && strcmp((*link)->name, name) != 0) link = &(*link)->next;
    return link;
}

static Cooling** linkToCooling(const Device* fan, const Device* device) {
    Cooling** link = &coolings;
    while (*link && ((*link)->fan != fan || (*link)->device != device)) link = &(*link)->next;
    return link;
}

Device* findDevice(const char* name) {
    return *linkToDevice(name);
}

Cooling* findCooling(const Device* fan, const Device* device) {
    return *linkToCooling(fan, device);
}

bool addDevice(Device device) {
    Device* added = malloc(sizeof device);
    if (!added) return false;
    *added = device;
    *linkToDevice(device.name) = added;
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
    *linkToDevice(device->name) = device->next;
    free(device);
}

void removeCooling(Cooling* cooling) {
    *linkToCooling(cooling->fan, cooling->device) = cooling->next;
    free(cooling);
}
