package javax.cim;

public abstract class CIMDataType {}
