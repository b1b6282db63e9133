package com.thirdparty;

import hostdouble.Journal;

/** Records what the bridge asks of this SDK. */
public final class FaceBookMgr {
    private FaceBookMgr() {}

    public static void init() {
        Journal.write("FaceBookMgr.init()");
    }

    public static void login() {
        Journal.write("FaceBookMgr.login()");
    }

    public static void login(String data) {
        Journal.write("FaceBookMgr.login(" + data + ")");
    }
}
