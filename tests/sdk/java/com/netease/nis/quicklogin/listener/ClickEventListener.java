package com.netease.nis.quicklogin.listener;

public interface ClickEventListener {
    void onClick(int viewType, int code);
}
