package com.thirdparty;

import hostdouble.Journal;

/** Records its start, and refuses one that carries "refuse". */
public final class TapTapSDKMgr {
    private TapTapSDKMgr() {}

    public static void init(String data) {
        Journal.write("TapTapSDKMgr.init(" + data + ")");
        if ("refuse".equals(data)) throw new IllegalArgumentException("bad start");
    }

    public static void login(String data) {
        Journal.write("TapTapSDKMgr.login(" + data + ")");
    }
}
