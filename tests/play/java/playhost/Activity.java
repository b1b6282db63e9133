package playhost;

/** The running activity of the host application. */
public class Activity {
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
