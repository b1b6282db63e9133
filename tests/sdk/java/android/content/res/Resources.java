package android.content.res;

import android.graphics.drawable.Drawable;
import android.util.DisplayMetrics;
import hostdouble.Journal;

/** Resources with a density of 2.5, whose drawables are numbered by the length of their names. */
public class Resources {
    public DisplayMetrics getDisplayMetrics() {
        return new DisplayMetrics();
    }

    public int getIdentifier(String name, String defType, String defPackage) {
        Journal.write("getIdentifier(" + name + "," + defType + "," + defPackage + ")");
        return 100 + name.length();
    }

    public Drawable getDrawable(int id) {
        return new Drawable(id);
    }
}
