package hostdouble;

public class Activity {
    public PackageManager getPackageManager() {
        Journal.write("getPackageManager()");
        return new PackageManager();
    }

    public void startActivity(Intent intent) {
        Journal.write("startActivity(" + intent.target + ")");
    }

    public void finish() {
        Journal.write("finish()");
    }
}
