#include "ozmdb/identifiers.h"

OZMERROR ozmdbIDZero(OZMDBID* id) {
    *id = OZMDB_NO_ID;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbIDIncrement(OZMDBID* id) {
    ++id->counter;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbIDCompare(const OZMDBID* a, const OZMDBID* b, int* result) {
    *result = kelvor::db::compareIds(*a, *b);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbIDIsEqual(const OZMDBID* a, const OZMDBID* b, uint32_t* equal) {
    *equal = a->tag == b->tag && a->counter == b->counter;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbIDCopy(OZMDBID* destination, const OZMDBID* source) {
    destination->tag = source->tag;
    destination->counter = source->counter;
    return OZMERROR_SUCCESS;
}
