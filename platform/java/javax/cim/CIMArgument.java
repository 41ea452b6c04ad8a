package javax.cim;

public abstract class CIMArgument extends CIMValuedElement {
    protected CIMArgument(String name, CIMDataType type, Object value) {}

    public abstract CIMDataType getDataType();
}
