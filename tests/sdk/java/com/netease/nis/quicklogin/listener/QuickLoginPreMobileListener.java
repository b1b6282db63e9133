package com.netease.nis.quicklogin.listener;

public interface QuickLoginPreMobileListener {
    void onGetMobileNumberSuccess(String YDToken, String mobileNumber);

    void onGetMobileNumberError(String YDToken, String msg);
}
