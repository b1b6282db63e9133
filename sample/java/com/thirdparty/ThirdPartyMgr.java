package com.thirdparty;

/** The sample's SDK manager: it has no SDKs to start. */
public final class ThirdPartyMgr {
    private ThirdPartyMgr() {}

    public static void init() {}
}
