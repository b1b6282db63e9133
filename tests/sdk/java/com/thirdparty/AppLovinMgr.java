package com.thirdparty;

import hostdouble.Journal;

/** Records what the bridges ask of this SDK: its logins and its ads. */
public final class AppLovinMgr {
    private AppLovinMgr() {}

    public static void init() {
        Journal.write("AppLovinMgr.init()");
    }

    public static void login() {
        Journal.write("AppLovinMgr.login()");
    }

    public static void login(String data) {
        Journal.write("AppLovinMgr.login(" + data + ")");
    }

    public static void showReward() {
        Journal.write("AppLovinMgr.showReward()");
    }

    public static void showReward(String data) {
        Journal.write("AppLovinMgr.showReward([" + data + "])");
    }
}
