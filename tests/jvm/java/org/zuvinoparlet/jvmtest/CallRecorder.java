package org.zuvinoparlet.jvmtest;

import java.util.ArrayList;
import java.util.List;

/** Records the methods native code calls on it, for the test to read back. */
public final class CallRecorder {
    private static final CallRecorder INSTANCE = new CallRecorder();
    private static final List<String> calls = new ArrayList<>();
    private boolean poked;

    private static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls so far, one a line; they are forgotten. */
    public static synchronized String takeCalls() {
        String taken = String.join("\n", calls);
        calls.clear();
        return taken;
    }

    public static void ping() {
        record("ping");
    }

    public static void say(String text) {
        record("say " + text + " (" + text.length() + " chars, "
                + text.codePointCount(0, text.length()) + " code points)");
    }

    public static void several(String text, int number, boolean flag) {
        record("several " + text + " " + number + " " + flag);
    }

    public static boolean isReady() {
        record("isReady");
        return true;
    }

    /** Like the host's promotion calls: an effect, and an object the caller may ignore. */
    public static CallRecorder instance() {
        record("instance");
        return INSTANCE;
    }

    public static String echo(String text) {
        return text;
    }

    public static void fail() {
        record("fail");
        throw new IllegalStateException("no ads today");
    }

    public static boolean hasLiveThread(String name) {
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name) && thread.isAlive()) return true;
        }
        return false;
    }

    public void poke() {
        record("poke");
        poked = true;
    }

    public boolean isPoked() {
        record("isPoked");
        return poked;
    }
}
