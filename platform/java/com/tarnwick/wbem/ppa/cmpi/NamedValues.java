package com.tarnwick.wbem.ppa.cmpi;

import java.util.Arrays;
import java.util.stream.Collectors;
import javax.wbem.WBEMException;

/**
 * The keys or the properties of an object, in the order in which they came. Names match in any case. It
 * never changes, and takes and gives only copies, so the copies of an object share it.
 */
final class NamedValues {
    static final NamedValues NONE = new NamedValues(new CMPIValue[0]);

    private final CMPIValue[] values;

    private NamedValues(CMPIValue[] values) {
        this.values = values;
    }

    int size() {
        return values.length;
    }

    boolean has(String name) {
        return indexOf(name) < size();
    }

    CMPIValue get(String name) throws WBEMException {
        int index = indexOf(name);
        if (index == size())
            throw new WBEMException(WBEMException.CIM_ERR_NO_SUCH_PROPERTY, "No property " + name);
        return get(index);
    }

    CMPIValue get(int index) throws WBEMException {
        if (index < 0 || index >= size())
            throw new WBEMException(WBEMException.CIM_ERR_NO_SUCH_PROPERTY, "No property at " + index);
        return values[index].copy();
    }

    /** The same with the value at the end, or in place of the one of its name. */
    NamedValues with(CMPIValue value) {
        if (value.getName() == null)
            throw new IllegalArgumentException("A key or property needs a name");
        int index = indexOf(value.getName());
        CMPIValue[] changed = Arrays.copyOf(values, Math.max(size(), index + 1));
        changed[index] = value.copy();
        return new NamedValues(changed);
    }

    /** The size when there is no such name. */
    private int indexOf(String name) {
        int index = 0;
        while (index < size() && !values[index].isNamed(name)) ++index;
        return index;
    }

    @Override
    public String toString() {
        return Arrays.stream(values).map(CMPIValue::toString).collect(Collectors.joining(","));
    }
}
