package com.netease.nis.quicklogin.utils;

import android.content.Context;
import android.view.View;

public final class LoginUiHelper {
    private LoginUiHelper() {}

    public interface CustomViewListener {
        void onClick(Context context, View view);
    }
}
