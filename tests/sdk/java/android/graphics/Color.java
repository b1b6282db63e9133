package android.graphics;

/** Reads "#RRGGBB" and "#AARRGGBB"; anything else is refused. */
public final class Color {
    private Color() {}

    public static int parseColor(String colorString) {
        if (colorString.startsWith("#") && (colorString.length() == 7 || colorString.length() == 9)) {
            long value = Long.parseLong(colorString.substring(1), 16);
            if (colorString.length() == 7) value |= 0xff000000L;
            return (int) value;
        }
        throw new IllegalArgumentException("Unknown color " + colorString);
    }
}
