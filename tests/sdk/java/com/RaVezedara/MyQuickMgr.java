package com.RaVezedara;

import hostdouble.Journal;

/** The aggregator SDK: records commands, and answers a login later from a thread of its own, as the host does. */
public final class MyQuickMgr {
    private MyQuickMgr() {}

    public static void init(String data) {
        Journal.write("MyQuickMgr.init(" + data + ")");
    }

    public static void login(String data) throws InterruptedException {
        Journal.write("MyQuickMgr.login(" + data + ")");
        String result = "marked-token:" + data;
        Thread thread = new Thread(() -> xframework.Player.sendMessage("QuickMgr", "jtc_onLogin", result));
        thread.start();
        thread.join();
    }
}
