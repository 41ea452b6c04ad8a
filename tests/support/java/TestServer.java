import com.tarnwick.wbem.ppa.cmpi.*;
import java.io.OutputStream;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.StringJoiner;
import javax.wbem.WBEMException;

/** The Java side of the bridge's tests, which C++ drives with texts. */
final class TestServer {
    /** Keeps only the first lines, so that a long run stays small. */
    static final class Lines {
        private final List<String> kept = new ArrayList<>();
        private int count;

        synchronized void add(String line) {
            if (++count <= 100)
                kept.add(line);
        }

        synchronized String take() {
            String text = count > kept.size() ? count + " lines" : String.join("\n", kept);
            kept.clear();
            count = 0;
            return text;
        }
    }

    static final Lines CALLS = new Lines();
    private static final Lines LOG = new Lines();

    static {
        // The bridge has the machine describe every exception, and the tests cause many.
        System.setErr(new PrintStream(OutputStream.nullOutputStream()));
    }

    static String dispatch(String method, String[] arguments) throws ReflectiveOperationException {
        Class<?>[] types = new Class<?>[ arguments.length ];
        Arrays.fill(types, String.class);
        try {
            return String.valueOf(
                TestServer.class.getDeclaredMethod(method, types).invoke(null, (Object[]) arguments));
        } catch (InvocationTargetException thrown) {
            return describe(thrown.getCause());
        }
    }

    private static String describe(Throwable failure) {
        String code = failure instanceof WBEMException status ? " " + status.getID() : "";
        return failure.getClass().getSimpleName() + code + ": " + failure.getMessage();
    }

    static String takeCalls() {
        return CALLS.take();
    }

    /** The lines are kept from the first call on. */
    static String takeLog() {
        CMPIManagementBroker.setLog((level, text) -> LOG.add(level + " " + text));
        return LOG.take();
    }

    static int countThreads() {
        return Thread.getAllStackTraces().size();
    }

    static long load(String library, String name) throws Exception {
        return CMPIProvider.loadNativeLib(library, name, new RecordingBroker(name));
    }

    /** Passes null for the argument at the position. */
    static long loadWithout(String library, String position) throws Exception {
        return CMPIProvider.loadNativeLib(position.equals("0") ? null : library,
            position.equals("1") ? null : "Probe", position.equals("2") ? null : new CMPIManagementBroker());
    }

    static short capabilities(String handle) throws Exception {
        return CMPIProvider.getProviderCapabilities(Long.parseLong(handle));
    }

    static void initialize() throws Throwable {
        var method = CMPIProvider.class.getDeclaredMethod("initializeHelpers");
        method.setAccessible(true);
        try {
            method.invoke(null);
        } catch (InvocationTargetException thrown) {
            throw thrown.getCause();
        }
    }

    static CMPIObject disk(String id) {
        return object("ns:Disk.Id=" + id + " Size=8");
    }

    /** Makes one call of a native method with the usual arguments. */
    static String request(String handle, String operation) {
        return request(handle, operation, "ns:Disk.Id=a Size=8", "Size", "Via", "Far", "Role", "FarRole");
    }

    static String requestWithNulls(String handle, String operation) {
        return request(handle, operation, null, null, null, null, null, null);
    }

    /** The usual object, and null for every other argument. */
    static String requestWithNullArguments(String handle, String operation) {
        return request(handle, operation, "ns:Disk.Id=a Size=8", null, null, null, null, null);
    }

    /** Answers what came back, or what was thrown, and remarks on an iterator that was left open. */
    static String request(String handleText, String operation, String object, String member, String via,
        String far, String role, String farRole) {
        CMPIProviderIterator results = new CMPIProviderIterator(false);
        String outcome;
        try {
            outcome = String.valueOf(call(Long.parseLong(handleText), operation,
                object == null ? null : object(object), member, via, far, role, farRole, results));
        } catch (Exception failure) {
            outcome = describe(failure);
        }
        if (!results.isClosed())
            return outcome;
        StringJoiner objects = new StringJoiner(" ", "closed[", "]");
        results.forEachRemaining(each -> objects.add(each.toString()));
        return outcome + ' ' + objects;
    }

    /** The member is the name of a property, or that of a method followed by its arguments. */
    private static Object call(long handle, String operation, CMPIObject instance, String member, String via,
        String far, String role, String farRole, CMPIProviderIterator results) throws Exception {
        CMPIObject path = instance == null ? null : instance.getEmbeddedObjectPath();
        ArrayList<String> names =
            member == null ? null : new ArrayList<>(member.isEmpty() ? List.of() : List.of(member));
        CMPISelectExp filter = member == null ? null : new CMPISelectExp("SELECT * FROM Disk");
        switch (operation) {
            case "doCreateInstance":
                return CMPIProvider.doCreateInstance(handle, instance);
            case "doGetInstance":
                return CMPIProvider.doGetInstance(handle, path, true, true, names);
            case "doInvokeMethod":
                return invoke(handle, path, member);
            case "doDeleteInstance":
                CMPIProvider.doDeleteInstance(handle, path);
                break;
            case "doModifyInstance":
                CMPIProvider.doModifyInstance(handle, instance, names);
                break;
            case "doEnumInstanceNames":
                CMPIProvider.doEnumInstanceNames(handle, path, results);
                break;
            case "doEnumInstances":
                CMPIProvider.doEnumInstances(handle, path, true, true, names, results);
                break;
            case "doExecQuery":
                CMPIProvider.doExecQuery(handle, path, via, far, results);
                break;
            case "doAssociatorNames":
                CMPIProvider.doAssociatorNames(handle, path, via, far, role, farRole, results);
                break;
            case "doAssociators":
                CMPIProvider.doAssociators(handle, path, via, far, role, farRole, true, names, results);
                break;
            case "doRefNames":
                CMPIProvider.doRefNames(handle, path, via, role, results);
                break;
            case "doReferences":
                CMPIProvider.doReferences(handle, path, via, role, true, names, results);
                break;
            case "doActivateFilter":
                CMPIProvider.doActivateFilter(handle, path, filter, via, true);
                break;
            case "doAuthorizeFilter":
                CMPIProvider.doAuthorizeFilter(handle, path, filter, via);
                break;
            case "doDeActivateFilter":
                CMPIProvider.doDeActivateFilter(handle, path, filter, false, via);
                break;
            default:
                throw new IllegalArgumentException(operation);
        }
        return "done";
    }

    private static String invoke(long handle, CMPIObject path, String call) throws Exception {
        if (call == null)
            return CMPIProvider.doInvokeMethod(handle, path, null, null, null).toString();
        String[] words = call.split(" ");
        CMPIArray in = new CMPIArray(0, CMPIArray.ARGUMENTS);
        CMPIArray out = in.clone();
        Arrays.stream(words).skip(1).forEach(word -> in.append(value(word)));
        return CMPIProvider.doInvokeMethod(handle, path, words[0], in, out) + " " + out;
    }

    /** From "namespace:Class.Key=text Property=value ...". */
    private static CMPIObject object(String text) {
        String[] words = text.split(" ");
        String[] path = words[0].split("[:.]");
        CMPIObject object = new CMPIObject(false);
        object.setNameSpace(path[0]);
        object.setName(path[1]);
        if (path.length > 2)
            object.addKey(value(path[2]));
        Arrays.stream(words).skip(1).forEach(word -> object.addProperty(value(word)));
        return object;
    }

    /** From "Name=value": a uint32, a boolean or a string. */
    private static CMPIValue value(String word) {
        String name = word.substring(0, word.indexOf('='));
        String text = word.substring(name.length() + 1);
        if (text.matches("[0-9]+"))
            return CMPIValue.createUInt32(name, Long.parseLong(text));
        if (text.matches("true|false"))
            return CMPIValue.createBoolValue(name, text.equals("true"));
        return CMPIValue.createStringValue(name, text);
    }

    // For measuring: no texts are made of the answers.

    static void repeatGetInstance(String handle, String times) throws Exception {
        CMPIObject path = disk("a").getEmbeddedObjectPath();
        for (int left = Integer.parseInt(times); left > 0; --left)
            CMPIProvider.doGetInstance(Long.parseLong(handle), path, false, false, null);
    }

    static int countInstances(String handle) throws Exception {
        CMPIProviderIterator results = new CMPIProviderIterator(false);
        CMPIProvider.doEnumInstances(
            Long.parseLong(handle), object("ns:Disk").getEmbeddedObjectPath(), false, false, null, results);
        int count = 0;
        while (results.next() != null) ++count;
        return count;
    }
}
