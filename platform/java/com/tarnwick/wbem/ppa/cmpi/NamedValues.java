package com.tarnwick.wbem.ppa.cmpi;

import java.util.ArrayList;
import java.util.stream.Collectors;
import javax.wbem.WBEMException;

/** The keys or the properties of an object, in the order in which they came. Names match in any case. */
final class NamedValues {
    private final ArrayList<CMPIValue> values = new ArrayList<>();

    int size() {
        return values.size();
    }

    boolean has(String name) {
        return indexOf(name) >= 0;
    }

    CMPIValue get(String name) throws WBEMException {
        int index = indexOf(name);
        if (index < 0)
            throw new WBEMException(WBEMException.CIM_ERR_NO_SUCH_PROPERTY, "No property " + name);
        return values.get(index);
    }

    CMPIValue get(int index) throws WBEMException {
        if (index < 0 || index >= size())
            throw new WBEMException(WBEMException.CIM_ERR_NO_SUCH_PROPERTY, "No property at " + index);
        return values.get(index);
    }

    /** Adds the value, or replaces the one of its name. */
    void put(CMPIValue value) {
        if (value.getName() == null)
            throw new IllegalArgumentException("A key or property needs a name");
        int index = indexOf(value.getName());
        if (index < 0) {
            values.add(value);
        } else {
            values.set(index, value);
        }
    }

    NamedValues copy() {
        NamedValues copy = new NamedValues();
        for (CMPIValue value : values) copy.values.add(value.copy());
        return copy;
    }

    private int indexOf(String name) {
        for (int index = 0; index < size(); ++index) {
            if (values.get(index).isNamed(name))
                return index;
        }
        return -1;
    }

    @Override
    public String toString() {
        return values.stream().map(CMPIValue::toString).collect(Collectors.joining(","));
    }
}
