package javax.cim;

public abstract class CIMProperty {}
