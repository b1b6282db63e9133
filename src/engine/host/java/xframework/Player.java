package xframework;

/** What the native player offers the host application's Java code. */
public final class Player {
    /** The running activity, set by the host application. */
    public static Object currentActivity;

    private Player() {}

    /**
     * Hands `argument` to the method `method` of a component on the scene object `object`. Callable on any thread; the
     * message arrives on the player's main thread in its next frame.
     */
    public static native void sendMessage(String object, String method, String argument);
}
