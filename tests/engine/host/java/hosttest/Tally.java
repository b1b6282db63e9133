package hosttest;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/**
 * Keeps a weak reference to every object that crosses between Java and native code, so that a test can count those
 * that something still holds once nothing should: a reference that native code forgot to release keeps its object.
 */
public final class Tally {
    private static final List<WeakReference<Object>> crossed = new ArrayList<>();
    private final String name;

    public Tally(String name) {
        this.name = note(name);
        note(this);
    }

    private static synchronized <T> T note(T object) {
        if (object != null) crossed.add(new WeakReference<>(object));
        return object;
    }

    /** A new string with the text of the one that came in. */
    public static String copy(String text) {
        note(text);
        return note(new String(text));
    }

    public static Object make() {
        return note(new Object());
    }

    public static int take(Object object, String text) {
        note(object);
        note(text);
        return text.length();
    }

    public String name() {
        return note(new String(name));
    }

    public Tally self() {
        return this;
    }

    public static synchronized int crossed() {
        return crossed.size();
    }

    /** How many of the objects that crossed are still held, after the collector has had its chances. */
    public static synchronized int held() throws InterruptedException {
        int held = count();
        for (int round = 0; round < 20 && held > 0; ++round) {
            System.gc();
            Thread.sleep(10);
            held = count();
        }
        return held;
    }

    private static int count() {
        int held = 0;
        for (WeakReference<Object> each : crossed)
            if (each.get() != null) ++held;
        return held;
    }
}
