package com.thirdparty;

import playhost.Host;

public final class GoogleMgr {
    static {
        Host.found(GoogleMgr.class);
    }

    private GoogleMgr() {}

    public static void init() {
        Host.record("GoogleMgr.init()");
    }
}
