package com.netease.nis.quicklogin;

import android.content.Context;
import com.netease.nis.quicklogin.helper.UnifyUiConfig;
import com.netease.nis.quicklogin.listener.QuickLoginPreMobileListener;
import com.netease.nis.quicklogin.listener.QuickLoginTokenListener;
import hostdouble.Journal;

/**
 * The login SDK's singleton: records what it is asked, keeps the listeners it is given, and answers through them
 * when a test says so, from a thread of its own, as the SDK does. Every answer carries a marked token, access code
 * or phone number.
 */
public final class QuickLogin {
    private static final QuickLogin instance = new QuickLogin();

    private static int network = 0;

    private QuickLoginTokenListener token;
    private QuickLoginPreMobileListener number;
    private UnifyUiConfig page;
    private Context context;

    private QuickLogin() {}

    public static QuickLogin getInstance() {
        Journal.write("getInstance()");
        return instance;
    }

    public void init(Context context, String businessId) {
        this.context = context;
        Journal.write("init(" + context + "," + businessId + ")");
    }

    public void setDebugMode(boolean debug) {
        Journal.write("setDebugMode(" + debug + ")");
    }

    public void setPrefetchNumberTimeout(int timeout) {
        Journal.write("setPrefetchNumberTimeout(" + timeout + ")");
    }

    public void prefetchMobileNumber(QuickLoginPreMobileListener listener) {
        number = listener;
        Journal.write("prefetchMobileNumber()");
    }

    public void onePass(QuickLoginTokenListener listener) {
        token = listener;
        Journal.write("onePass()");
    }

    public void quitActivity() {
        Journal.write("quitActivity()");
    }

    public int checkNetWork(Context context) {
        Journal.write("checkNetWork(" + context + ")");
        return network;
    }

    public void setUnifyUiConfig(UnifyUiConfig config) {
        page = config;
        Journal.write("setUnifyUiConfig()");
    }

    /** Sets what checkNetWork answers. */
    public static void setNetwork(int answer) {
        network = answer;
    }

    /** Answers through the listeners given last, or clicks on the installed page. */
    public static void answer(String what) throws InterruptedException {
        QuickLogin sdk = instance;
        Runnable answer;
        switch (what) {
            case "token":
                answer = () -> sdk.token.onGetTokenSuccess("marked-token-1", "marked-access-2");
                break;
            case "tokenError":
                answer = () -> sdk.token.onGetTokenError("marked-token-3", "no operator");
                break;
            case "cancel":
                answer = () -> sdk.token.onCancelGetToken();
                break;
            case "number":
                answer = () -> sdk.number.onGetMobileNumberSuccess("marked-token-4", "marked-phone-138****0000");
                break;
            case "numberError":
                answer = () -> sdk.number.onGetMobileNumberError("marked-token-5", "timed out");
                break;
            case "pageClick":
                answer = () -> sdk.page.clickListener.onClick(3, 1);
                break;
            default: {
                // "view:N" clicks the page's Nth view of the game's own.
                UnifyUiConfig.CustomView view = sdk.page.customViews.get(Integer.parseInt(what.substring(5)));
                answer = () -> view.listener.onClick(sdk.context, view.view);
            }
        }
        Thread thread = new Thread(answer);
        thread.start();
        thread.join();
    }
}
