package javax.cim;

public abstract class CIMClass {}
