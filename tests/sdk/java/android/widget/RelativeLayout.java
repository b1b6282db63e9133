package android.widget;

import java.util.ArrayList;
import java.util.List;

public final class RelativeLayout {
    private RelativeLayout() {}

    /** Tells its size, its rules and its margins. */
    public static class LayoutParams {
        public int leftMargin;
        public int topMargin;
        public int rightMargin;
        public int bottomMargin;
        private final int width;
        private final int height;
        private final List<String> rules = new ArrayList<>();

        public LayoutParams(int width, int height) {
            this.width = width;
            this.height = height;
        }

        public void addRule(int verb) {
            rules.add(String.valueOf(verb));
        }

        public void addRule(int verb, int subject) {
            rules.add(verb + "/" + subject);
        }

        @Override
        public String toString() {
            return width + "x" + height + " rules " + String.join(" ", rules) + " margins " + leftMargin + " "
                    + topMargin + " " + rightMargin + " " + bottomMargin;
        }
    }
}
