import com.tarnwick.wbem.ppa.cmpi.*;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.stream.Collectors;
import javax.wbem.CloseableIterator;
import javax.wbem.WBEMException;

/**
 * Notes every up-call. The class of the object decides the answer: "Missing" gives status 6, "Broken" a
 * runtime exception, "Zero" an exception with status 0, "Null" null, and "Nested" goes to the provider
 * whose handle is the namespace. The broker of the provider "Stranger" knows nothing of the user.
 */
final class RecordingBroker extends CMPIManagementBroker {
    private final boolean knowsUser;

    RecordingBroker(String provider) {
        knowsUser = !provider.equals("Stranger");
    }

    private static void note(String call, CMPIObject object, Object... arguments) throws WBEMException {
        TestServer.CALLS.add(call + ' ' + object
            + Arrays.stream(arguments).map(each -> " " + each).collect(Collectors.joining()));
        switch (String.valueOf(object.getName())) {
            case "Missing":
                throw new WBEMException(WBEMException.CIM_ERR_NOT_FOUND, "not here");
            case "Zero":
                throw new WBEMException(0, "no code");
            case "Broken":
                throw new IllegalStateException("broken");
            default:
                break;
        }
    }

    private static CloseableIterator<CMPIObject> two(String call, CMPIObject path, Object... arguments)
        throws WBEMException {
        note(call, path, arguments);
        CMPIProviderIterator objects = new CMPIProviderIterator(call.endsWith("Names"));
        objects.add(TestServer.disk("a"));
        objects.add(TestServer.disk("b"));
        return objects;
    }

    @Override
    public String getUser() {
        return knowsUser ? "ann" : null;
    }

    @Override
    public String getRole() {
        return whenKnown("admin");
    }

    @Override
    public String getRequestedLocales() {
        return whenKnown("sv");
    }

    private String whenKnown(String text) {
        if (!knowsUser)
            throw new IllegalStateException("no request");
        return text;
    }

    @Override
    public void DeliverEvent(CMPIObject indication) throws WBEMException {
        note("DeliverEvent", indication);
    }

    @Override
    public CMPIObject getInstance(CMPIObject path, boolean deep, boolean origin, ArrayList<String> names)
        throws WBEMException {
        note("getInstance", path, deep, origin, names);
        if (!path.getName().equals("Nested"))
            return path.getName().equals("Null") ? null : TestServer.disk("a");
        try {
            return CMPIProvider.doGetInstance(Long.parseLong(path.getNameSpace()), path, false, false, null);
        } catch (Exception failure) {
            throw(WBEMException) failure;
        }
    }

    @Override
    public CMPIObject createInstance(CMPIObject instance) throws WBEMException {
        note("createInstance", instance);
        return instance.getEmbeddedObjectPath();
    }

    @Override
    public void modifyInstance(CMPIObject instance, ArrayList<String> names) throws WBEMException {
        note("modifyInstance", instance, names);
    }

    @Override
    public void deleteInstance(CMPIObject path) throws WBEMException {
        note("deleteInstance", path);
    }

    @Override
    public CloseableIterator<CMPIObject> enumerateInstanceNames(CMPIObject path) throws WBEMException {
        return two("enumerateInstanceNames", path);
    }

    @Override
    public CloseableIterator<CMPIObject> enumerateInstances(CMPIObject path, boolean local, boolean deep,
        boolean origin, ArrayList<String> names) throws WBEMException {
        return two("enumerateInstances", path, local, deep, origin, names);
    }

    @Override
    public CloseableIterator<CMPIObject> execQuery(CMPIObject path, String query, String language)
        throws WBEMException {
        return two("execQuery", path, query, language);
    }

    @Override
    public CloseableIterator<CMPIObject> associatorNames(
        CMPIObject path, String via, String far, String role, String farRole) throws WBEMException {
        return two("associatorNames", path, via, far, role, farRole);
    }

    @Override
    public CloseableIterator<CMPIObject> associators(CMPIObject path, String via, String far, String role,
        String farRole, boolean qualifiers, boolean origin, ArrayList<String> names) throws WBEMException {
        return two("associators", path, via, far, role, farRole, qualifiers, origin, names);
    }

    @Override
    public CloseableIterator<CMPIObject> referenceNames(CMPIObject path, String via, String role)
        throws WBEMException {
        return two("referenceNames", path, via, role);
    }

    @Override
    public CloseableIterator<CMPIObject> references(CMPIObject path, String via, String role,
        boolean qualifiers, boolean origin, ArrayList<String> names) throws WBEMException {
        return two("references", path, via, role, qualifiers, origin, names);
    }

    @Override
    public CMPIValue invokeMethod(CMPIObject path, String method, ArrayList<Object> in, ArrayList<Object> out)
        throws WBEMException {
        note("invokeMethod", path, method, in);
        out.add(CMPIValue.createStringValue("Echo", method));
        return CMPIValue.createSInt32(null, -7);
    }
}
