package javax.wbem;

/** A failed operation, with its CIM or CMPI status code. */
public class WBEMException extends Exception {
    public static final int CIM_ERR_NOT_FOUND = 6;
    public static final int CIM_ERR_NOT_SUPPORTED = 7;
    public static final int CIM_ERR_NO_SUCH_PROPERTY = 12;
    public static final int CIM_ERR_INVALID_QUERY = 15;

    private final int id;

    public WBEMException(int id, String message) {
        super(message);
        this.id = id;
    }

    public int getID() {
        return id;
    }
}
