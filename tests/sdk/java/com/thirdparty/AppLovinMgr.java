package com.thirdparty;

import hostdouble.Journal;

/** Records what the bridge asks of this SDK. */
public final class AppLovinMgr {
    private AppLovinMgr() {}

    public static void init() {
        Journal.write("AppLovinMgr.init()");
    }

    public static void login() {
        Journal.write("AppLovinMgr.login()");
    }

    public static void login(String data) {
        Journal.write("AppLovinMgr.login(" + data + ")");
    }
}
