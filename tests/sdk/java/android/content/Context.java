package android.content;

import android.content.res.Resources;

/** A context that tells its name. */
public class Context {
    private final String name;

    public Context(String name) {
        this.name = name;
    }

    public Context getApplicationContext() {
        return new Context("application");
    }

    public Resources getResources() {
        return new Resources();
    }

    @Override
    public String toString() {
        return name;
    }
}
