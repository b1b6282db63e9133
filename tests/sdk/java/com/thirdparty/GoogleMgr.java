package com.thirdparty;

import hostdouble.Journal;

/** Records what the bridge asks of this SDK. */
public final class GoogleMgr {
    private GoogleMgr() {}

    public static void init() {
        Journal.write("GoogleMgr.init()");
    }

    public static void login() {
        Journal.write("GoogleMgr.login()");
    }

    public static void login(String data) {
        Journal.write("GoogleMgr.login(" + data + ")");
    }
}
