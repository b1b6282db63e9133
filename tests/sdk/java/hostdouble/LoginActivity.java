package hostdouble;

import android.content.Context;

/** A running activity for the login page's views. */
public class LoginActivity extends Context {
    public LoginActivity() {
        super("activity");
    }

    /** Makes this kind of activity the running one. */
    public static void install() {
        xframework.Player.currentActivity = new LoginActivity();
    }
}
