package javax.wbem;

import java.util.Iterator;

/** The objects that an operation answers with. */
public interface CloseableIterator<E> extends Iterator<E> {
    void close();
}
