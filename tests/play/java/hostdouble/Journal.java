package hostdouble;

import java.util.ArrayList;
import java.util.List;
import playhost.Host;

/**
 * Takes the place of the journal of the shared stand-ins for the phone's classes: each entry is also written to
 * standard error, where a test of the player reads it.
 */
public final class Journal {
    private static final List<String> entries = new ArrayList<>();

    private Journal() {}

    public static synchronized void write(String entry) {
        entries.add(entry);
        Host.record(entry);
    }

    public static synchronized String read() {
        return String.join(";", entries);
    }

    public static void install() {
        xframework.Player.currentActivity = new playhost.Activity();
    }
}
