package hosttest;

/** What the proxy tests implement in native code. */
public interface Listener {
    void onEvent(String text, int code, String thread);
}
