package playhost;

import android.content.Context;

/** The running activity of the host application, with its context for the login page's views. */
public class Activity extends Context {
    public Activity() {
        super("activity");
    }

    public PackageManager getPackageManager() {
        Host.record("getPackageManager()");
        return new PackageManager();
    }

    public void startActivity(Intent intent) {
        Host.record("startActivity(" + intent.target + ")");
    }

    public void finish() {
        Host.record("finish()");
    }
}
