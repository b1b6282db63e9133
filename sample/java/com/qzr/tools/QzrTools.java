package com.qzr.tools;

/** The sample's host tools. Its clipboard is kept in memory, since the player has no system clipboard to share. */
public final class QzrTools {
    private static String clipboard = "";

    private QzrTools() {}

    public static synchronized void SetClipboard(String text) {
        clipboard = text;
    }

    public static synchronized String GetClipboard() {
        return clipboard;
    }
}
