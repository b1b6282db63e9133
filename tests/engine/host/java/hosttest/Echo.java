package hosttest;

import java.util.ArrayList;
import java.util.List;

/** Static members that the tests call from native code. */
public final class Echo {
    public static Object shared = new Box("shared", 3, 0.5f, true);
    private static final List<String> calls = new ArrayList<>();

    private Echo() {}

    public static String echo(String text) {
        return text;
    }

    public static int twice(int value) {
        return value * 2;
    }

    public static boolean isNull(String text) {
        return text == null;
    }

    public static void record(String text) {
        calls.add(text == null ? "<null>" : "[" + text + "]");
    }

    public static void record() {
        calls.add("<none>");
    }

    public static String kind(String value) {
        return "string";
    }

    public static String kind(CharSequence value) {
        return "text";
    }

    public static String kind(Object value) {
        return "object";
    }

    public static String calls() {
        return String.join(",", calls);
    }

    public static Object nothing() {
        return null;
    }

    public static void fail(String message) {
        throw new IllegalStateException(message);
    }

    /** Calls the listener once from a thread of its own, and waits for it. */
    public static void callFromThread(Listener listener, String text) throws InterruptedException {
        Thread thread = new Thread(() -> listener.onEvent(text, 7, Thread.currentThread().getName()), "worker");
        thread.start();
        thread.join();
    }

    public static void sendFromThread(String object, String method, String argument) throws InterruptedException {
        Thread thread = new Thread(() -> xframework.Player.sendMessage(object, method, argument));
        thread.start();
        thread.join();
    }
}
