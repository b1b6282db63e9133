package com.thirdparty.adchannel;

import xframework.Player;

/** The sample's ad host. It has no ads, and its answer to a rewarded video says so, from a thread of its own. */
public final class AdChannelMgr {
    private AdChannelMgr() {}

    public static void init() {}

    public static void showRewardVideo(String request) {
        String answer = "{\"shown\":false,\"reason\":\"no ads in the sample\"}";
        new Thread(() -> Player.sendMessage("AdMgr", "jtc_onRewardedCallback", answer), "ad answer").start();
    }
}
