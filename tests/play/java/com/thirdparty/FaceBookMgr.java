package com.thirdparty;

import playhost.Host;

public final class FaceBookMgr {
    static {
        Host.found(FaceBookMgr.class);
    }

    private FaceBookMgr() {}

    public static void init() {
        Host.record("FaceBookMgr.init()");
    }
}
