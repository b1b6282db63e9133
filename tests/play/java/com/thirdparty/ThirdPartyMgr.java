package com.thirdparty;

import playhost.Host;

public final class ThirdPartyMgr {
    static {
        Host.found(ThirdPartyMgr.class);
    }

    private ThirdPartyMgr() {}

    public static void init() {
        Host.record("ThirdPartyMgr.init()");
    }
}
