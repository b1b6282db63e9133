package com.thirdparty.adchannel;

import hostdouble.Journal;

/** The domestic ad host class: records what it is asked. */
public final class AdChannelMgr {
    private static boolean refuse;

    private AdChannelMgr() {}

    /** Makes the next "init" fail, as a host that cannot start its ads does. */
    public static void refuseInit() {
        refuse = true;
    }

    public static void init() {
        Journal.write("AdChannelMgr.init()");
        if (refuse) throw new IllegalStateException("no ads today");
    }

    public static void showReward(String data) {
        Journal.write("AdChannelMgr.showReward([" + data + "])");
    }
}
