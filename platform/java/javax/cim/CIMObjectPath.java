package javax.cim;

public abstract class CIMObjectPath {
    protected CIMObjectPath(String text) {}

    public abstract String getHost();
    public abstract String getNamespace();
    public abstract String getObjectName();
    public abstract CIMProperty getKey(String name);
    public abstract CIMProperty[] getKeys();
}
