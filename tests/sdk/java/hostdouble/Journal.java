package hostdouble;

import java.util.ArrayList;
import java.util.List;

/** What the stand-ins for the host system were asked, in order. */
public final class Journal {
    private static final List<String> entries = new ArrayList<>();

    private Journal() {}

    public static synchronized void write(String entry) {
        entries.add(entry);
    }

    public static synchronized String read() {
        return String.join(";", entries);
    }

    /** Makes a stand-in activity the running one. */
    public static void install() {
        xframework.Player.currentActivity = new Activity();
    }
}
