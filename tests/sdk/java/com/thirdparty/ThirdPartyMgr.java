package com.thirdparty;

import hostdouble.Journal;

/** The host's SDK manager; its start can be made to fail. */
public final class ThirdPartyMgr {
    private static boolean refuse;

    private ThirdPartyMgr() {}

    public static void refuseInit() {
        refuse = true;
    }

    public static void init() {
        Journal.write("ThirdPartyMgr.init()");
        if (refuse) throw new IllegalStateException("no SDK manager today");
    }

    public static void login(String data) {
        Journal.write("ThirdPartyMgr.login(" + data + ")");
    }
}
