package javax.cim;

public abstract class CIMValuedElement {
    public abstract Object getValue();
}
