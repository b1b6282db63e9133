package com.thirdparty;

import hostdouble.Journal;

/** Records what the bridge asks of this SDK. */
public final class YDSDKMgr {
    private YDSDKMgr() {}

    public static void login() {
        Journal.write("YDSDKMgr.login()");
    }

    public static void login(String data) {
        Journal.write("YDSDKMgr.login(" + data + ")");
    }
}
