package android.view;

import android.content.Context;
import android.graphics.drawable.Drawable;
import android.widget.RelativeLayout;
import hostdouble.Journal;

/** A view that records what it is asked, under the name of its class. */
public class View {
    private Object tag;

    public View(Context context) {
        Journal.write("new " + describe() + "(" + context + ")");
    }

    public String describe() {
        return getClass().getSimpleName();
    }

    protected void record(String entry) {
        Journal.write(describe() + "." + entry);
    }

    public void setTag(Object tag) {
        this.tag = tag;
        record("setTag(" + tag + ")");
    }

    public Object getTag() {
        return tag;
    }

    public void setLayoutParams(RelativeLayout.LayoutParams params) {
        record("setLayoutParams(" + params + ")");
    }

    public void setBackgroundColor(int color) {
        record("setBackgroundColor(" + color + ")");
    }

    public void setBackground(Drawable background) {
        record("setBackground(" + background + ")");
    }
}
