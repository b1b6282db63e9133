package com.qzr.tools;

import hostdouble.Journal;

/** The host tools class: a clipboard of its own, and a record of the pages opened. */
public final class QzrTools {
    private static String clipboard;

    private QzrTools() {}

    public static void OpenBrowser(String url) {
        Journal.write("OpenBrowser(" + url + ")");
    }

    public static synchronized void SetClipboard(String text) {
        clipboard = text;
    }

    public static synchronized String GetClipboard() {
        return clipboard;
    }
}
