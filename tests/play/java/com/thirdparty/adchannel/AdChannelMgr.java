package com.thirdparty.adchannel;

import playhost.Host;

public final class AdChannelMgr {
    static {
        Host.found(AdChannelMgr.class);
    }

    private AdChannelMgr() {}

    public static void init() {
        Host.record("AdChannelMgr.init()");
    }
}
