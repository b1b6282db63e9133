package com.RaVezedara;

import xframework.Player;

/** The sample's host bridge. It answers each command later, from a thread of its own, as a phone's SDKs do. */
public final class BridgeMgr {
    private BridgeMgr() {}

    public static void getIPhoneInfo() {
        answer("onCallback_getIPhoneInfo", System.getProperty("os.name") + " " + System.getProperty("os.arch")
                + ", Java " + System.getProperty("java.version"));
    }

    public static void getChannel(String asked) {
        answer("onCallback_GetChannel", "样例主机 sample host, channel " + asked);
    }

    private static void answer(String method, String text) {
        new Thread(() -> Player.sendMessage("SDKPlatform", method, text), "host answer").start();
    }
}
