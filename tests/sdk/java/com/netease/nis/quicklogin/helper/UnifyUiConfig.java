package com.netease.nis.quicklogin.helper;

import android.content.Context;
import android.view.View;
import com.netease.nis.quicklogin.listener.ClickEventListener;
import com.netease.nis.quicklogin.utils.LoginUiHelper;
import hostdouble.Journal;
import java.util.ArrayList;
import java.util.List;

/** A login page as the SDK's builder made it: its listeners are kept so that tests can click. */
public final class UnifyUiConfig {
    /** One view of the game's own on the page. */
    public static final class CustomView {
        public final View view;
        public final LoginUiHelper.CustomViewListener listener;

        CustomView(View view, LoginUiHelper.CustomViewListener listener) {
            this.view = view;
            this.listener = listener;
        }
    }

    public final ClickEventListener clickListener;
    public final List<CustomView> customViews;

    UnifyUiConfig(ClickEventListener clickListener, List<CustomView> customViews) {
        this.clickListener = clickListener;
        this.customViews = customViews;
    }

    /** Records every setting it is given, in order, with its arguments. */
    public static final class Builder {
        private ClickEventListener clickListener;
        private final List<CustomView> customViews = new ArrayList<>();

        public Builder() {}

        private Builder record(String name, Object... arguments) {
            StringBuilder entry = new StringBuilder(name).append('(');
            for (int i = 0; i < arguments.length; i++) entry.append(i == 0 ? "" : ",").append(arguments[i]);
            Journal.write(entry.append(')').toString());
            return this;
        }

        public Builder setStatusBarColor(int value) { return record("setStatusBarColor", value); }
        public Builder setStatusBarDarkColor(boolean value) { return record("setStatusBarDarkColor", value); }
        public Builder setNavigationIcon(String value) { return record("setNavigationIcon", value); }
        public Builder setNavigationBackIconWidth(int value) { return record("setNavigationBackIconWidth", value); }
        public Builder setNavigationBackIconHeight(int value) { return record("setNavigationBackIconHeight", value); }
        public Builder setNavigationIconGravity(int value) { return record("setNavigationIconGravity", value); }
        public Builder setHideNavigationBackIcon(boolean value) { return record("setHideNavigationBackIcon", value); }
        public Builder setNavigationHeight(int value) { return record("setNavigationHeight", value); }
        public Builder setNavigationBackgroundColor(int value) { return record("setNavigationBackgroundColor", value); }
        public Builder setNavigationTitle(String value) { return record("setNavigationTitle", value); }
        public Builder setNavTitleSize(int value) { return record("setNavTitleSize", value); }
        public Builder setNavTitleBold(boolean value) { return record("setNavTitleBold", value); }
        public Builder setNavigationTitleColor(int value) { return record("setNavigationTitleColor", value); }
        public Builder setHideNavigation(boolean value) { return record("setHideNavigation", value); }
        public Builder setLogoIconName(String value) { return record("setLogoIconName", value); }
        public Builder setLogoWidth(int value) { return record("setLogoWidth", value); }
        public Builder setLogoHeight(int value) { return record("setLogoHeight", value); }
        public Builder setLogoTopYOffset(int value) { return record("setLogoTopYOffset", value); }
        public Builder setLogoBottomYOffset(int value) { return record("setLogoBottomYOffset", value); }
        public Builder setLogoXOffset(int value) { return record("setLogoXOffset", value); }
        public Builder setHideLogo(boolean value) { return record("setHideLogo", value); }
        public Builder setMaskNumberColor(int value) { return record("setMaskNumberColor", value); }
        public Builder setMaskNumberSize(int value) { return record("setMaskNumberSize", value); }
        public Builder setMaskNumberDpSize(int value) { return record("setMaskNumberDpSize", value); }
        public Builder setMaskNumberTopYOffset(int value) { return record("setMaskNumberTopYOffset", value); }
        public Builder setMaskNumberBottomYOffset(int value) { return record("setMaskNumberBottomYOffset", value); }
        public Builder setMaskNumberXOffset(int value) { return record("setMaskNumberXOffset", value); }
        public Builder setSloganSize(int value) { return record("setSloganSize", value); }
        public Builder setSloganDpSize(int value) { return record("setSloganDpSize", value); }
        public Builder setSloganColor(int value) { return record("setSloganColor", value); }
        public Builder setSloganTopYOffset(int value) { return record("setSloganTopYOffset", value); }
        public Builder setSloganBottomYOffset(int value) { return record("setSloganBottomYOffset", value); }
        public Builder setSloganXOffset(int value) { return record("setSloganXOffset", value); }
        public Builder setLoginBtnText(String value) { return record("setLoginBtnText", value); }
        public Builder setLoginBtnTextSize(int value) { return record("setLoginBtnTextSize", value); }
        public Builder setLoginBtnTextDpSize(int value) { return record("setLoginBtnTextDpSize", value); }
        public Builder setLoginBtnTextColor(int value) { return record("setLoginBtnTextColor", value); }
        public Builder setLoginBtnWidth(int value) { return record("setLoginBtnWidth", value); }
        public Builder setLoginBtnHeight(int value) { return record("setLoginBtnHeight", value); }
        public Builder setLoginBtnBackgroundRes(String value) { return record("setLoginBtnBackgroundRes", value); }
        public Builder setLoginBtnTopYOffset(int value) { return record("setLoginBtnTopYOffset", value); }
        public Builder setLoginBtnBottomYOffset(int value) { return record("setLoginBtnBottomYOffset", value); }
        public Builder setLoginBtnXOffset(int value) { return record("setLoginBtnXOffset", value); }
        public Builder setPrivacyTextColor(int value) { return record("setPrivacyTextColor", value); }
        public Builder setPrivacyProtocolColor(int value) { return record("setPrivacyProtocolColor", value); }
        public Builder setPrivacySize(int value) { return record("setPrivacySize", value); }
        public Builder setPrivacyDpSize(int value) { return record("setPrivacyDpSize", value); }
        public Builder setPrivacyTopYOffset(int value) { return record("setPrivacyTopYOffset", value); }
        public Builder setPrivacyBottomYOffset(int value) { return record("setPrivacyBottomYOffset", value); }
        public Builder setPrivacyTextMarginLeft(int value) { return record("setPrivacyTextMarginLeft", value); }
        public Builder setPrivacyMarginLeft(int value) { return record("setPrivacyMarginLeft", value); }
        public Builder setPrivacyMarginRight(int value) { return record("setPrivacyMarginRight", value); }
        public Builder setPrivacyState(boolean value) { return record("setPrivacyState", value); }
        public Builder setHidePrivacySmh(boolean value) { return record("setHidePrivacySmh", value); }
        public Builder setHidePrivacyCheckBox(boolean value) { return record("setHidePrivacyCheckBox", value); }
        public Builder setPrivacyTextGravityCenter(boolean value) { return record("setPrivacyTextGravityCenter", value); }
        public Builder setCheckBoxGravity(int value) { return record("setCheckBoxGravity", value); }
        public Builder setPrivacyCheckBoxWidth(int value) { return record("setPrivacyCheckBoxWidth", value); }
        public Builder setPrivacyCheckBoxHeight(int value) { return record("setPrivacyCheckBoxHeight", value); }
        public Builder setCheckedImageName(String value) { return record("setCheckedImageName", value); }
        public Builder setUnCheckedImageName(String value) { return record("setUnCheckedImageName", value); }
        public Builder setPrivacyTextStart(String value) { return record("setPrivacyTextStart", value); }
        public Builder setProtocolText(String value) { return record("setProtocolText", value); }
        public Builder setProtocolLink(String value) { return record("setProtocolLink", value); }
        public Builder setProtocol2Text(String value) { return record("setProtocol2Text", value); }
        public Builder setProtocol2Link(String value) { return record("setProtocol2Link", value); }
        public Builder setProtocol3Text(String value) { return record("setProtocol3Text", value); }
        public Builder setProtocol3Link(String value) { return record("setProtocol3Link", value); }
        public Builder setPrivacyTextEnd(String value) { return record("setPrivacyTextEnd", value); }
        public Builder setProtocolPageNavTitle(String cm, String cu, String ct) { return record("setProtocolPageNavTitle", cm, cu, ct); }
        public Builder setProtocolPageNavBackIcon(String value) { return record("setProtocolPageNavBackIcon", value); }
        public Builder setProtocolPageNavHeight(int value) { return record("setProtocolPageNavHeight", value); }
        public Builder setProtocolPageNavTitleColor(int value) { return record("setProtocolPageNavTitleColor", value); }
        public Builder setProtocolPageNavTitleSize(int value) { return record("setProtocolPageNavTitleSize", value); }
        public Builder setProtocolPageNavTitleDpSize(int value) { return record("setProtocolPageNavTitleDpSize", value); }
        public Builder setProtocolPageNavBackIconWidth(int value) { return record("setProtocolPageNavBackIconWidth", value); }
        public Builder setProtocolPageNavBackIconHeight(int value) { return record("setProtocolPageNavBackIconHeight", value); }
        public Builder setProtocolPageNavColor(int value) { return record("setProtocolPageNavColor", value); }
        public Builder setBackgroundImage(String value) { return record("setBackgroundImage", value); }
        public Builder setBackgroundGif(String value) { return record("setBackgroundGif", value); }
        public Builder setBackgroundVideo(String video, String image) { return record("setBackgroundVideo", video, image); }
        public Builder setActivityTranslateAnimation(String enter, String exit) { return record("setActivityTranslateAnimation", enter, exit); }
        public Builder setLandscape(boolean value) { return record("setLandscape", value); }
        public Builder setDialogMode(boolean dialog, int width, int height, int x, int y, boolean bottom) { return record("setDialogMode", dialog, width, height, x, y, bottom); }
        public Builder setProtocolDialogMode(boolean value) { return record("setProtocolDialogMode", value); }
        public Builder setPrivacyDialogAuto(boolean value) { return record("setPrivacyDialogAuto", value); }
        public Builder setPrivacyDialogText(String value) { return record("setPrivacyDialogText", value); }
        public Builder setPrivacyDialogTextSize(float value) { return record("setPrivacyDialogTextSize", value); }
        public Builder setLoadingVisible(boolean value) { return record("setLoadingVisible", value); }
        public Builder setBackPressedAvailable(boolean value) { return record("setBackPressedAvailable", value); }

        public Builder setClickEventListener(ClickEventListener listener) {
            clickListener = listener;
            return record("setClickEventListener", listener != null);
        }

        public Builder addCustomView(View view, String viewId, int type, LoginUiHelper.CustomViewListener listener) {
            customViews.add(new CustomView(view, listener));
            return record("addCustomView", view.describe(), viewId, type, listener != null);
        }

        public UnifyUiConfig build(Context context) {
            Journal.write("build(" + context + ")");
            return new UnifyUiConfig(clickListener, customViews);
        }
    }
}
