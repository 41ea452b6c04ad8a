// What the example manages: devices, fans, and which fan cools which device, all kept in memory.
// It knows nothing of CIM, and takes no lock. In a provider of your own, your data takes its place.
#pragma once

#include <stdbool.h>
#include <stdint.h>

enum { kTextSize = 128 };

typedef struct Device {
    char name[kTextSize];
    char model[kTextSize];
    uint32_t watts;
    uint8_t enabled;
    bool isFan;
    uint32_t speed;       // Of a fan.
    struct Device* next;  // In the order in which they were added.
    struct Device* previous;
    struct Device* sameBucket;  // Of the table that finds a device by its name.
} Device;

typedef struct Cooling {
    Device* fan;
    Device* device;
    struct Cooling* next;
} Cooling;

extern Device* devices;
extern Cooling* coolings;

// NULL when there is none.
Device* findDevice(const char* name);
Cooling* findCooling(const Device* fan, const Device* device);

// For what does not exist yet. False when there is no memory.
bool addDevice(Device device);
bool addCooling(Cooling cooling);
void addFirstDevices(void);

// Its coolings go with a device.
void removeDevice(Device* device);
void removeCooling(Cooling* cooling);
