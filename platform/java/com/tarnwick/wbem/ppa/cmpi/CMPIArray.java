package com.tarnwick.wbem.ppa.cmpi;

import java.util.ArrayList;
import java.util.Collections;
import java.util.StringJoiner;
import javax.wbem.CloseableIterator;

/**
 * The {@link CMPIValue}s of an array, where null is a null element, or the arguments of a method. It is an
 * ArrayList because {@link CMPIManagementBroker#invokeMethod} receives it as one.
 */
public final class CMPIArray extends ArrayList<Object> {
    /** In place of an element type: a list of arguments. */
    public static final int ARGUMENTS = 0x1100;

    private final int elementType;

    /** An array starts with count null elements; a list of arguments starts empty. */
    public CMPIArray(int count, int elementType) {
        super(count);
        this.elementType = elementType;
        if (elementType != ARGUMENTS)
            addAll(Collections.nCopies(count, null));
    }

    public static CMPIArray convertCMPIValue2Array(CMPIValue value) {
        return (CMPIArray) value.getValue();
    }

    /** Uses the iterator up. */
    public static CMPIArray convertObjectIteratorToArray(CloseableIterator<CMPIObject> objects) {
        ArrayList<CMPIValue> values = new ArrayList<>();
        objects.forEachRemaining(object
            -> values.add(object.isObjectPath() ? CMPIValue.createRefValue(null, object)
                                                : CMPIValue.createInstValue(null, object)));
        CMPIArray array = new CMPIArray(0, values.isEmpty() ? CMPIValue.INSTANCE : values.get(0).getType());
        array.addAll(values);
        return array;
    }

    public int getSize() {
        return size();
    }

    public int getSimpleType() {
        return elementType;
    }

    @Override
    public CMPIValue get(int index) {
        return (CMPIValue) super.get(index);
    }

    /** Replaces the element, as the bridge expects; it does not insert. */
    @Override
    public void add(int index, Object value) {
        set(index, value);
    }

    /** Adds an argument. A null has no name to be found by, and is left out. */
    public void append(Object value) {
        if (value != null)
            add(value);
    }

    /** The first argument of that name, in any case, or null. */
    public CMPIValue find(String name) {
        for (Object element : this) {
            if (element instanceof CMPIValue value && value.isNamed(name))
                return value;
        }
        return null;
    }

    /** A deep copy. */
    @Override
    public CMPIArray clone() {
        CMPIArray copy = (CMPIArray) super.clone();
        copy.replaceAll(element -> element instanceof CMPIValue value ? value.copy() : element);
        return copy;
    }

    @Override
    public String toString() {
        StringJoiner text = new StringJoiner(",", "{", "}");
        for (Object element : this) {
            text.add(elementType != ARGUMENTS && element instanceof CMPIValue value
                    ? value.literal()
                    : String.valueOf(element));
        }
        return text.toString();
    }
}
