package com.thirdparty;

import hostdouble.Journal;

/** Records what the bridge asks of this SDK. */
public final class AppsFlyerMgr {
    private AppsFlyerMgr() {}

    public static void init() {
        Journal.write("AppsFlyerMgr.init()");
    }

    public static void login() {
        Journal.write("AppsFlyerMgr.login()");
    }

    public static void login(String data) {
        Journal.write("AppsFlyerMgr.login(" + data + ")");
    }

    public static void sendLog(String data) {
        Journal.write("AppsFlyerMgr.sendLog(" + data + ")");
    }
}
