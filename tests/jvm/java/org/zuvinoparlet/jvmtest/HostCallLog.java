package org.zuvinoparlet.jvmtest;

import java.util.ArrayList;
import java.util.List;

/** The calls the stand-in host classes received, as "Class.method", for the test to read. */
public final class HostCallLog {
    private static final List<String> calls = new ArrayList<>();

    public static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls so far, one a line; they are forgotten. */
    public static synchronized String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }
}
