package org.zuvinoparlet.jvmtest;

/** Calls a native method from a Java thread of its own, the way the host calls the game. */
public final class NativeCaller {
    public static native void reached(String text);

    public static void callFromNewThread(String text) throws InterruptedException {
        Thread caller = new Thread(() -> reached(text), "host-caller");
        caller.start();
        caller.join();
    }
}
