package com.tarnwick.wbem.ppa.cmpi;

import java.util.ArrayDeque;
import javax.wbem.CloseableIterator;

/** Collects the objects that a provider returns, and hands them out in that order. It never waits. */
public class CMPIProviderIterator implements CloseableIterator<CMPIObject>, Cloneable {
    private final boolean pathsOnly;
    private final ArrayDeque<CMPIObject> objects = new ArrayDeque<>();
    private boolean closed;

    /** With pathsOnly, an instance that is added is reduced to its path. */
    public CMPIProviderIterator(boolean pathsOnly) {
        this.pathsOnly = pathsOnly;
    }

    /** Adds a copy, as providers use one object again and again. Refused once this is closed. */
    public synchronized boolean add(CMPIObject object) {
        return !closed && objects.add(pathsOnly ? object.getEmbeddedObjectPath() : object.copyObject());
    }

    /** Ends the input. What was added can still be read. */
    @Override
    public synchronized void close() {
        closed = true;
    }

    public synchronized boolean isClosed() {
        return closed;
    }

    @Override
    public synchronized boolean hasNext() {
        return !objects.isEmpty();
    }

    /** Null at the end. */
    @Override
    public synchronized CMPIObject next() {
        return objects.poll();
    }

    /** An iterator of its own over copies of what is left. */
    @Override
    public synchronized CMPIProviderIterator clone() {
        CMPIProviderIterator copy = new CMPIProviderIterator(pathsOnly);
        objects.forEach(copy::add);
        copy.closed = closed;
        return copy;
    }
}
