package com.thirdparty;

import playhost.Host;

public final class AppLovinMgr {
    static {
        Host.found(AppLovinMgr.class);
    }

    private AppLovinMgr() {}

    public static void init() {
        Host.record("AppLovinMgr.init()");
    }
}
