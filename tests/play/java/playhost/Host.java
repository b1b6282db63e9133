package playhost;

/** Writes what the stand-ins of the host application are asked to standard error, a line each, as it happens. */
public final class Host {
    private Host() {}

    public static void record(String entry) {
        System.err.println("host: " + entry);
    }

    /** A class of the host is found: its static initialiser runs then. */
    public static void found(Class<?> type) {
        record("found " + type.getSimpleName());
    }
}
