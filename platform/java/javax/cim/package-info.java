/**
 * The outline of a Java server's CIM client classes. The bridge looks these classes and methods up when it
 * starts and calls none of them, so they are only declared here.
 */
package javax.cim;
