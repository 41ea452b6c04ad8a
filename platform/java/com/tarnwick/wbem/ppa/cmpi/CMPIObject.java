package com.tarnwick.wbem.ppa.cmpi;

import java.util.ArrayList;
import java.util.List;
import javax.wbem.WBEMException;

/**
 * An object path (host, namespace, class name and keys), or an instance, which has properties as well.
 * Threads may share one.
 */
public final class CMPIObject {
    private boolean isPath;
    private String host;
    private String nameSpace;
    private String name;
    private NamedValues keys = NamedValues.NONE;
    private NamedValues properties = NamedValues.NONE;
    private List<String> filter;

    public CMPIObject(boolean isObjectPath) {
        isPath = isObjectPath;
    }

    /** An object with the source's path and no properties. */
    public CMPIObject(boolean isObjectPath, CMPIObject source) {
        isPath = isObjectPath;
        synchronized (source) {
            host = source.host;
            nameSpace = source.nameSpace;
            name = source.name;
            keys = source.keys;
        }
    }

    public synchronized boolean isObjectPath() {
        return isPath;
    }

    /** A change to the one never shows in the other. */
    public synchronized CMPIObject copyObject() {
        CMPIObject copy = new CMPIObject(isPath, this);
        copy.properties = properties;
        copy.filter = filter;
        return copy;
    }

    /** A path given to an instance becomes its path; in every other case this becomes a copy of source. */
    public void setObject(CMPIObject source) {
        CMPIObject copy = source.copyObject(); // Before this is locked, so that no thread holds both.
        synchronized (this) {
            host = copy.host;
            nameSpace = copy.nameSpace;
            name = copy.name;
            keys = copy.keys;
            if (copy.isPath && !isPath)
                return;
            isPath = copy.isPath;
            properties = copy.properties;
        }
    }

    public CMPIObject getEmbeddedObjectPath() {
        return new CMPIObject(true, this);
    }

    /** A copy of an instance; null for a path. */
    public synchronized CMPIObject getEmbeddedInstance() {
        return isPath ? null : copyObject();
    }

    public synchronized String getHost() {
        return host;
    }

    public synchronized void setHost(String host) {
        this.host = host;
    }

    public synchronized String getNameSpace() {
        return nameSpace;
    }

    public synchronized void setNameSpace(String nameSpace) {
        this.nameSpace = nameSpace;
    }

    /** The class name. */
    public synchronized String getName() {
        return name;
    }

    public synchronized void setName(String name) {
        this.name = name;
    }

    public synchronized CMPIValue getKey(String keyName) throws WBEMException {
        return keys.get(keyName);
    }

    /** Adds or replaces a key; null is ignored. */
    public synchronized void addKey(CMPIValue key) {
        if (key != null)
            keys = keys.with(key);
    }

    // The properties of a path are its keys.

    public synchronized CMPIValue getProperty(String propertyName) throws WBEMException {
        return members().get(propertyName);
    }

    public synchronized CMPIValue getPropertyAt(int index) throws WBEMException {
        return members().get(index);
    }

    public synchronized int getPropertyCount() {
        return members().size();
    }

    /** Adds or replaces a property, and the key of that name if there is one; null is ignored. */
    public synchronized void addProperty(CMPIValue property) {
        if (property == null)
            return;
        boolean isKey = isPath || keys.has(property.getName());
        boolean passes = isKey || filter == null || filter.stream().anyMatch(property::isNamed);
        if (isKey)
            keys = keys.with(property);
        if (passes && !isPath)
            properties = properties.with(property);
    }

    /** From now on addProperty takes only keys and properties of these names; null lets all pass. */
    public synchronized void setPropertyFilter(ArrayList<String> names) {
        filter = names == null ? null : List.copyOf(names);
    }

    private NamedValues members() {
        return isPath ? keys : properties;
    }

    /** //host/namespace:Class.key="value",... without the parts that are not set. */
    public synchronized String getObjectPathAsString() {
        return (host == null ? "" : "//" + host + '/') + (nameSpace == null ? "" : nameSpace + ':')
            + (name == null ? "" : name) + (keys.size() == 0 ? "" : "." + keys);
    }

    public synchronized String getInstanceAsString() {
        return getObjectPathAsString() + '{' + properties + '}';
    }

    @Override
    public synchronized String toString() {
        return isPath ? getObjectPathAsString() : getInstanceAsString();
    }
}
