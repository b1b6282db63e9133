package hostdouble;

public class PackageManager {
    public Intent getLaunchIntentForPackage(String packageName) {
        Journal.write("getLaunchIntentForPackage(" + packageName + ")");
        return new Intent(packageName);
    }
}
