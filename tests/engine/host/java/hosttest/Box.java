package hosttest;

/** An object with state, for the instance operations. */
public class Box {
    public float ratio;
    public int size;
    private final String name;
    private final boolean open;

    public Box(String name, int size, float ratio, boolean open) {
        this.name = name;
        this.size = size;
        this.ratio = ratio;
        this.open = open;
    }

    public String describe() {
        return name + "/" + size + "/" + ratio + "/" + open;
    }

    public int size() {
        return size;
    }

    public Box grow(int by) {
        return new Box(name, size + by, ratio, open);
    }

    public String join(Box other, String separator) {
        return name + separator + other.name;
    }
}
