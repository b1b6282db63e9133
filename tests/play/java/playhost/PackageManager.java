package playhost;

public class PackageManager {
    public Intent getLaunchIntentForPackage(String packageName) {
        Host.record("getLaunchIntentForPackage(" + packageName + ")");
        return new Intent(packageName);
    }
}
