package javax.cim;

public abstract class CIMInstance {
    public abstract String getClassName();
    public abstract CIMObjectPath getObjectPath();
    public abstract CIMProperty getProperty(String name);
    public abstract Object getPropertyValue(String name);
    public abstract int getPropertyCount();
    public abstract CIMProperty[] getProperties();
    public abstract CIMInstance filterProperties(boolean localOnly, boolean classOrigin, String[] names);
}
