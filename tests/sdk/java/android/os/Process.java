package android.os;

import hostdouble.Journal;

/** Records the kill instead of doing it. */
public final class Process {
    private Process() {}

    public static int myPid() {
        Journal.write("myPid()");
        return 4242;
    }

    public static void killProcess(int pid) {
        Journal.write("killProcess(" + pid + ")");
    }
}
