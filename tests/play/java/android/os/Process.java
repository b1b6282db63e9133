package android.os;

import playhost.Host;

/** Records the kill instead of doing it. */
public final class Process {
    private Process() {}

    public static int myPid() {
        Host.record("myPid()");
        return 4242;
    }

    public static void killProcess(int pid) {
        Host.record("killProcess(" + pid + ")");
    }
}
