package com.thirdparty;

/** The official channel's login SDK, which the sample's host does not carry: it takes no commands. */
public final class YDSDKMgr {
    private YDSDKMgr() {}
}
