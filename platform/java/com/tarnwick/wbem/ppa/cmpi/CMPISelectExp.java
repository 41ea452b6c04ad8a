package com.tarnwick.wbem.ppa.cmpi;

import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.wbem.WBEMException;

/**
 * A query or an indication filter. It knows only the class that a query selects from; a server with a query
 * engine overrides {@link #evaluate}.
 */
public class CMPISelectExp implements Cloneable {
    private static final Pattern SELECT =
        Pattern.compile("\\s*SELECT\\s.*?\\sFROM\\s+(\\w+)(.*)", Pattern.CASE_INSENSITIVE | Pattern.DOTALL);

    private final String query;

    public CMPISelectExp(String query) {
        this.query = query;
    }

    /** Whether the instance is of the very class that the query names. A condition is not supported. */
    public boolean evaluate(CMPIObject instance) throws WBEMException {
        Matcher parts = SELECT.matcher(query);
        if (!parts.matches())
            throw new WBEMException(WBEMException.CIM_ERR_INVALID_QUERY, query);
        if (!parts.group(2).isBlank())
            throw new WBEMException(WBEMException.CIM_ERR_NOT_SUPPORTED, "No query engine for: " + query);
        return parts.group(1).equalsIgnoreCase(instance.getName());
    }

    @Override
    public CMPISelectExp clone() throws CloneNotSupportedException {
        return (CMPISelectExp) super.clone();
    }

    /** The query. */
    @Override
    public String toString() {
        return query;
    }
}
