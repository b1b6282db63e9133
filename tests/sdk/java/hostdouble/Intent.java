package hostdouble;

public class Intent {
    final String target;

    Intent(String target) {
        this.target = target;
    }

    public Intent setFlags(int flags) {
        Journal.write("setFlags(" + flags + ")");
        return this;
    }
}
