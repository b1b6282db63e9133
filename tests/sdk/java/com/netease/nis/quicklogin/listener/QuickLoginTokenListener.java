package com.netease.nis.quicklogin.listener;

public interface QuickLoginTokenListener {
    void onGetTokenSuccess(String YDToken, String accessCode);

    void onGetTokenError(String YDToken, String msg);

    void onCancelGetToken();
}
