package com.thirdparty;

import playhost.Host;

/** Its SDK starts on a command. */
public final class YDSDKMgr {
    static {
        Host.found(YDSDKMgr.class);
    }

    private YDSDKMgr() {}

    public static void init(String data) {
        Host.record("YDSDKMgr.init(" + data + ")");
    }
}
