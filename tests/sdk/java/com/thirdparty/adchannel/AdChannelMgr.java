package com.thirdparty.adchannel;

import hostdouble.Journal;

/** The domestic ad host class: records what it is asked. */
public final class AdChannelMgr {
    private AdChannelMgr() {}

    public static void init() {
        Journal.write("AdChannelMgr.init()");
    }

    public static void showReward(String data) {
        Journal.write("AdChannelMgr.showReward([" + data + "])");
    }
}
