package com.tarnwick.wbem.ppa.cmpi;

import java.math.BigInteger;

/**
 * A named value, scalar or array. The factories copy what they are given. An unsigned getter answers the
 * value's bits in the Java type of the same width.
 */
public final class CMPIValue {
    // The type codes, of values and of arrays' elements.
    public static final int NULL = -1;
    public static final int UINT8 = 0;
    public static final int SINT8 = 1;
    public static final int UINT16 = 2;
    public static final int SINT16 = 3;
    public static final int UINT32 = 4;
    public static final int SINT32 = 5;
    public static final int UINT64 = 6;
    public static final int SINT64 = 7;
    public static final int STRING = 8;
    public static final int BOOLEAN = 9;
    public static final int REAL32 = 10;
    public static final int REAL64 = 11;
    public static final int DATETIME = 12;
    public static final int CHAR16 = 13;
    public static final int REFERENCE = 14;
    public static final int INSTANCE = 15;

    /** The element code with which the bridge makes an array of instances. */
    private static final int WRITTEN_INSTANCE = 16;

    private final String name;
    private int type;
    private Object value;

    private CMPIValue(String name, int type, Object value) {
        this.name = name;
        this.type = type;
        this.value = copyOf(value);
    }

    private static Object copyOf(Object value) {
        if (value instanceof CMPIObject object)
            return object.copyObject();
        if (value instanceof CMPIArray array)
            return array.clone();
        return value;
    }

    public static CMPIValue createBoolValue(String name, boolean value) {
        return new CMPIValue(name, BOOLEAN, value);
    }

    public static CMPIValue createUInt8(String name, byte bits) {
        return new CMPIValue(name, UINT8, Byte.toUnsignedInt(bits));
    }

    public static CMPIValue createUInt16(String name, int value) {
        return new CMPIValue(name, UINT16, value);
    }

    public static CMPIValue createUInt32(String name, long value) {
        return new CMPIValue(name, UINT32, value);
    }

    public static CMPIValue createUInt64(String name, String decimal) {
        return new CMPIValue(name, UINT64, new BigInteger(decimal));
    }

    public static CMPIValue createSInt8(String name, byte value) {
        return new CMPIValue(name, SINT8, value);
    }

    public static CMPIValue createSInt16(String name, short value) {
        return new CMPIValue(name, SINT16, value);
    }

    public static CMPIValue createSInt32(String name, int value) {
        return new CMPIValue(name, SINT32, value);
    }

    public static CMPIValue createSInt64(String name, long value) {
        return new CMPIValue(name, SINT64, value);
    }

    public static CMPIValue createFloat(String name, float value) {
        return new CMPIValue(name, REAL32, value);
    }

    public static CMPIValue createDouble(String name, double value) {
        return new CMPIValue(name, REAL64, value);
    }

    public static CMPIValue createChar16(String name, char value) {
        return new CMPIValue(name, CHAR16, value);
    }

    public static CMPIValue createStringValue(String name, String value) {
        return new CMPIValue(name, STRING, value);
    }

    public static CMPIValue createDateTime(String name, String text) {
        return createDateTimeValue(name, new CMPIDateTime(text));
    }

    public static CMPIValue createDateTimeValue(String name, CMPIDateTime value) {
        return new CMPIValue(name, DATETIME, value);
    }

    public static CMPIValue createRefValue(String name, CMPIObject path) {
        return new CMPIValue(name, REFERENCE, path);
    }

    public static CMPIValue createInstValue(String name, CMPIObject instance) {
        return new CMPIValue(name, INSTANCE, instance);
    }

    public static CMPIValue createArrayValue(String name, CMPIArray array, int elementType) {
        return new CMPIValue(name, elementType == WRITTEN_INSTANCE ? INSTANCE : elementType, array);
    }

    CMPIValue copy() {
        return new CMPIValue(name, type, value);
    }

    boolean isNamed(String wanted) {
        return name != null && name.equalsIgnoreCase(wanted);
    }

    /** Takes the other's type and value, and keeps its own name. Null makes it a null value. */
    public void setValue(CMPIValue other) {
        type = other == null ? NULL : other.type;
        value = other == null ? null : copyOf(other.value);
    }

    public String getName() {
        return name;
    }

    /** Of an array, the type of its elements; {@link #NULL} when there is no value. */
    public int getType() {
        return value == null ? NULL : type;
    }

    public boolean isArray() {
        return value instanceof CMPIArray;
    }

    public Object getValue() {
        return value;
    }

    public boolean getBoolValue() {
        return (Boolean) value;
    }

    public byte getUInt8Value() {
        return getSInt8Value();
    }

    public char getUInt16Value() {
        return (char) getSInt16Value();
    }

    public int getUInt32Value() {
        return getSInt32Value();
    }

    public long getUInt64Value() {
        return getSInt64Value();
    }

    public byte getSInt8Value() {
        return ((Number) value).byteValue();
    }

    public short getSInt16Value() {
        return ((Number) value).shortValue();
    }

    public int getSInt32Value() {
        return ((Number) value).intValue();
    }

    public long getSInt64Value() {
        return ((Number) value).longValue();
    }

    public float getFloatValue() {
        return (Float) value;
    }

    public double getDoubleValue() {
        return (Double) value;
    }

    public char getCharValue() {
        return (Character) value;
    }

    public String getStringValue() {
        return (String) value;
    }

    public CMPIDateTime getDateTimeValue() {
        return (CMPIDateTime) value;
    }

    public CMPIObject getRefValue() {
        return (CMPIObject) value;
    }

    public CMPIObject getInstValue() {
        return (CMPIObject) value;
    }

    /** The value as it stands in an object path: texts, date-times and objects in quotes. */
    String literal() {
        if (value == null || value instanceof Number || value instanceof Boolean || isArray())
            return String.valueOf(value);
        return '"' + value.toString().replace("\\", "\\\\").replace("\"", "\\\"") + '"';
    }

    @Override
    public String toString() {
        return name + '=' + literal();
    }
}
