package android.graphics.drawable;

public class Drawable {
    private final int id;

    public Drawable(int id) {
        this.id = id;
    }

    @Override
    public String toString() {
        return "drawable " + id;
    }
}
