package xframework;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/** Stands behind a proxy of a Java interface that a native object implements. */
public final class NativeHandler implements InvocationHandler {
    private final long handle;

    private NativeHandler(long handle) {
        this.handle = handle;
    }

    public static Object make(Class<?> face, long handle) {
        return Proxy.newProxyInstance(face.getClassLoader(), new Class<?>[] {face}, new NativeHandler(handle));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        // The proxy's own identity never leaves Java.
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "equals":
                    return proxy == args[0];
                case "hashCode":
                    return System.identityHashCode(proxy);
                default:
                    return "native proxy " + handle;
            }
        }
        post(handle, method.getName(), args == null ? new Object[0] : args);
        return blank(method.getReturnType());
    }

    // The native side answers later, on its own thread, so a caller that wants a value gets the type's zero.
    private static Object blank(Class<?> type) {
        if (!type.isPrimitive() || type == void.class) return null;
        if (type == boolean.class) return false;
        if (type == char.class) return (char) 0;
        if (type == float.class) return 0f;
        if (type == double.class) return 0d;
        if (type == long.class) return 0L;
        if (type == int.class) return 0;
        if (type == short.class) return (short) 0;
        return (byte) 0;
    }

    private static native void post(long handle, String method, Object[] args);
}
