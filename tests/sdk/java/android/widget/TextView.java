package android.widget;

import android.content.Context;
import android.view.View;

public class TextView extends View {
    public TextView(Context context) {
        super(context);
    }

    public void setText(CharSequence text) {
        record("setText(" + text + ")");
    }

    public void setGravity(int gravity) {
        record("setGravity(" + gravity + ")");
    }

    public void setTextSize(float size) {
        record("setTextSize(" + size + ")");
    }

    public void setTextColor(int color) {
        record("setTextColor(" + color + ")");
    }
}
