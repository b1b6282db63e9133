package com.thirdparty;

import hostdouble.Journal;

/** The overseas ad host class: records what it is asked. */
public final class AppLovinMgr {
    private AppLovinMgr() {}

    public static void init() {
        Journal.write("AppLovinMgr.init()");
    }

    public static void showReward() {
        Journal.write("AppLovinMgr.showReward()");
    }

    public static void showReward(String data) {
        Journal.write("AppLovinMgr.showReward([" + data + "])");
    }
}
