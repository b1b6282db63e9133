package com.RaVezedara;

import playhost.Host;

/** The aggregator's SDK, started by a command. */
public final class MyQuickMgr {
    static {
        Host.found(MyQuickMgr.class);
    }

    private MyQuickMgr() {}
}
