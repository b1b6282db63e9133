package com.thirdparty;

import playhost.Host;

public final class AppsFlyerMgr {
    static {
        Host.found(AppsFlyerMgr.class);
    }

    private AppsFlyerMgr() {}

    public static void init() {
        Host.record("AppsFlyerMgr.init()");
    }
}
