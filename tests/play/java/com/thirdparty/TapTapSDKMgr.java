package com.thirdparty;

import playhost.Host;

/** Lua starts it. */
public final class TapTapSDKMgr {
    static {
        Host.found(TapTapSDKMgr.class);
    }

    private TapTapSDKMgr() {}

    public static void init(String data) {
        Host.record("TapTapSDKMgr.init(" + data + ")");
    }
}
