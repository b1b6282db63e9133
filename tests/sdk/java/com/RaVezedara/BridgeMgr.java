package com.RaVezedara;

import hostdouble.Journal;

/** A host bridge class that records what it is asked, and answers from a thread of its own. */
public final class BridgeMgr {
    private BridgeMgr() {}

    public static void exit() {
        Journal.write("exit()");
    }

    public static void ping() {
        Journal.write("ping()");
    }

    public static void ping(String data) {
        Journal.write("ping([" + data + "])");
    }

    /** Answers later, from a thread of its own, as the host does: with a login token made from the request. */
    public static void authorize(String data) throws InterruptedException {
        String token = "marked-token:" + data;
        Thread thread = new Thread(() -> xframework.Player.sendMessage("SDKPlatform", "onCallback_onAuthorize", token));
        thread.start();
        thread.join();
    }

    public static void broken(String data) {
        throw new IllegalArgumentException("refused " + data);
    }
}
