package org.zuvinoparlet.host;

import java.util.ArrayList;
import java.util.List;

/**
 * Where the host's stand-in ad and promotion methods report that the game called them. The
 * lines go to standard error, apart from the game's trace, as "HOST: Class.method", and are
 * kept until read, so a test in the same VM can see them.
 */
public final class HostCallLog {
    private static final List<String> calls = new ArrayList<>();

    private HostCallLog() {}

    public static synchronized void called(String call) {
        System.err.println("HOST: " + call);
        calls.add(call);
    }

    /** The calls so far, one a line; they are forgotten. */
    public static synchronized String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }
}
