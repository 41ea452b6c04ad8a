package com.tarnwick.wbem.ppa.cmpi;

import java.io.File;
import java.util.ArrayList;

/**
 * Runs CMPI providers through the bridge, jnicmpi.so, which must lie on java.library.path.
 *
 * <p>Every operation takes a handle from {@link #loadNativeLib}, may be called on any number of threads at
 * once, and throws a {@link javax.wbem.WBEMException} with the provider's status when it fails. An iterator
 * for the results is closed when the operation ends, however it ends. A null or empty property list asks for
 * all properties. A null path or instance is refused with status 4 (invalid parameter), and reaches no
 * provider.
 */
public final class CMPIProvider {
    // The bits of getProviderCapabilities.
    public static final short INSTANCE = 1;
    public static final short METHOD = 2;
    public static final short INDICATION = 4;
    public static final short ASSOCIATION = 8;

    private static final String BRIDGE = "jnicmpi.so";

    static {
        System.load(findBridge());
        try {
            initializeHelpers();
        } catch (Exception failure) {
            throw new ExceptionInInitializerError(failure);
        }
    }

    private CMPIProvider() {}

    // System.loadLibrary would insist on a "lib" prefix.
    private static String findBridge() {
        for (String folder : System.getProperty("java.library.path").split(File.pathSeparator)) {
            File bridge = new File(folder, BRIDGE);
            if (bridge.isFile())
                return bridge.getAbsolutePath();
        }
        throw new UnsatisfiedLinkError("no " + BRIDGE + " in java.library.path");
    }

    static native void initializeHelpers() throws Exception;

    /**
     * Loads a provider for good; the broker serves its up-calls. Answers its handle, or 0 when the library
     * does not load, and throws when the library is no valid provider.
     */
    public static native long loadNativeLib(String library, String name, CMPIManagementBroker broker)
        throws Exception;

    public static native short getProviderCapabilities(long handle) throws Exception;

    // Instances

    public static native CMPIObject doCreateInstance(long handle, CMPIObject instance) throws Exception;

    public static native void doDeleteInstance(long handle, CMPIObject path) throws Exception;

    public static native void doEnumInstanceNames(long handle, CMPIObject path, CMPIProviderIterator results)
        throws Exception;

    /** The two flags do not reach the provider. */
    public static native void doEnumInstances(long handle, CMPIObject path, boolean localOnly,
        boolean includeClassOrigin, ArrayList<String> properties, CMPIProviderIterator results)
        throws Exception;

    public static native CMPIObject doGetInstance(long handle, CMPIObject path, boolean localOnly,
        boolean includeClassOrigin, ArrayList<String> properties) throws Exception;

    public static native void doExecQuery(long handle, CMPIObject path, String query, String language,
        CMPIProviderIterator results) throws Exception;

    public static native void doModifyInstance(long handle, CMPIObject instance, ArrayList<String> properties)
        throws Exception;

    // Methods

    /** Answers the uint32 0 when the provider returns no value. */
    public static native CMPIValue doInvokeMethod(
        long handle, CMPIObject path, String method, CMPIArray in, CMPIArray out) throws Exception;

    // Associations. The first class name of each must not be null.

    public static native void doAssociatorNames(long handle, CMPIObject path, String assocClass,
        String resultClass, String role, String resultRole, CMPIProviderIterator results) throws Exception;

    public static native void doAssociators(long handle, CMPIObject path, String assocClass,
        String resultClass, String role, String resultRole, boolean includeClassOrigin,
        ArrayList<String> properties, CMPIProviderIterator results) throws Exception;

    public static native void doRefNames(long handle, CMPIObject path, String resultClass, String role,
        CMPIProviderIterator results) throws Exception;

    public static native void doReferences(long handle, CMPIObject path, String resultClass, String role,
        boolean includeClassOrigin, ArrayList<String> properties, CMPIProviderIterator results)
        throws Exception;

    // Indications

    /** The first activation that succeeds also enables the provider's indications, for good. */
    public static native void doActivateFilter(long handle, CMPIObject path, CMPISelectExp filter,
        String className, boolean firstActivation) throws Exception;

    public static native void doAuthorizeFilter(
        long handle, CMPIObject path, CMPISelectExp filter, String className) throws Exception;

    public static native void doDeActivateFilter(long handle, CMPIObject path, CMPISelectExp filter,
        boolean lastActivation, String className) throws Exception;
}
