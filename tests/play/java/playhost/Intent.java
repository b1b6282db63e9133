package playhost;

public class Intent {
    final String target;

    Intent(String target) {
        this.target = target;
    }

    public Intent setFlags(int flags) {
        Host.record("setFlags(" + flags + ")");
        return this;
    }
}
