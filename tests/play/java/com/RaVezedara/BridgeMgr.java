package com.RaVezedara;

import playhost.Activity;
import playhost.Host;
import xframework.Player;

/** The host bridge class. Found at start-up, it makes its activity the running one, as the application does. */
public final class BridgeMgr {
    static {
        Host.found(BridgeMgr.class);
        Player.currentActivity = new Activity();
    }

    private BridgeMgr() {}

    public static void echoLater(String data) {
        answerFromThread(data);
    }

    public static void echoLater() {
        answerFromThread(null);
    }

    /** Answers first to the login delegate, then to the device-info one, from a thread of its own. */
    public static void answerTwice(String data) {
        new Thread(() -> {
            Player.sendMessage("SDKPlatform", "onCallback_onAuthorize", data);
            Player.sendMessage("SDKPlatform", "onCallback_getIPhoneInfo", data);
        }).start();
    }

    private static void answerFromThread(String data) {
        Host.record("echoLater(" + data + ")");
        new Thread(() -> Player.sendMessage("SDKPlatform", "onCallback_getIPhoneInfo", data)).start();
    }
}
