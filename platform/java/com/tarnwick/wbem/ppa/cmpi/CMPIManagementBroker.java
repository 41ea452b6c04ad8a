package com.tarnwick.wbem.ppa.cmpi;

import java.util.ArrayList;
import java.util.function.BiConsumer;
import javax.wbem.CloseableIterator;
import javax.wbem.WBEMException;

/**
 * What a provider's up-calls reach, on any number of threads at once. A server overrides the operations
 * that it offers; the others answer "not supported". An exception becomes the up-call's status.
 */
public class CMPIManagementBroker {
    private static final int FAILURE_LEVEL = 1;

    private static volatile BiConsumer<Integer, String> log = (level, text) -> {
        if (level == FAILURE_LEVEL)
            System.err.println(text);
    };

    /**
     * Sets where the lines of the bridge and its providers go: levels 1 (failures) to 4 (diagnostics), and
     * 11 to 13 for traces. Until then failures go to standard error and the rest is dropped.
     */
    public static void setLog(BiConsumer<Integer, String> sink) {
        log = sink;
    }

    public static void logMessage(int level, String text) {
        log.accept(level, text);
    }

    // Who makes the request that the calling thread serves; null when that is not known.

    public String getUser() {
        return null;
    }

    public String getRole() {
        return null;
    }

    public String getRequestedLocales() {
        return null;
    }

    // Up-calls. A null property list asks for all properties.

    public void DeliverEvent(CMPIObject indication) throws WBEMException {
        throw notSupported();
    }

    public CMPIObject getInstance(CMPIObject path, boolean deepInheritance, boolean includeClassOrigin,
        ArrayList<String> properties) throws WBEMException {
        throw notSupported();
    }

    public CMPIObject createInstance(CMPIObject instance) throws WBEMException {
        throw notSupported();
    }

    public void modifyInstance(CMPIObject instance, ArrayList<String> properties) throws WBEMException {
        throw notSupported();
    }

    public void deleteInstance(CMPIObject path) throws WBEMException {
        throw notSupported();
    }

    public CloseableIterator<CMPIObject> enumerateInstanceNames(CMPIObject path) throws WBEMException {
        throw notSupported();
    }

    public CloseableIterator<CMPIObject> enumerateInstances(CMPIObject path, boolean localOnly,
        boolean deepInheritance, boolean includeClassOrigin, ArrayList<String> properties)
        throws WBEMException {
        throw notSupported();
    }

    public CloseableIterator<CMPIObject> execQuery(CMPIObject path, String query, String language)
        throws WBEMException {
        throw notSupported();
    }

    public CloseableIterator<CMPIObject> associatorNames(CMPIObject path, String assocClass,
        String resultClass, String role, String resultRole) throws WBEMException {
        throw notSupported();
    }

    public CloseableIterator<CMPIObject> associators(CMPIObject path, String assocClass, String resultClass,
        String role, String resultRole, boolean includeQualifiers, boolean includeClassOrigin,
        ArrayList<String> properties) throws WBEMException {
        throw notSupported();
    }

    public CloseableIterator<CMPIObject> referenceNames(CMPIObject path, String resultClass, String role)
        throws WBEMException {
        throw notSupported();
    }

    public CloseableIterator<CMPIObject> references(CMPIObject path, String resultClass, String role,
        boolean includeQualifiers, boolean includeClassOrigin, ArrayList<String> properties)
        throws WBEMException {
        throw notSupported();
    }

    /** The arguments are {@link CMPIValue}s; the provider sees what is appended to out. */
    public CMPIValue invokeMethod(CMPIObject path, String method, ArrayList<Object> in, ArrayList<Object> out)
        throws WBEMException {
        throw notSupported();
    }

    private static WBEMException notSupported() {
        return new WBEMException(
            WBEMException.CIM_ERR_NOT_SUPPORTED, "The broker does not offer this operation");
    }
}
