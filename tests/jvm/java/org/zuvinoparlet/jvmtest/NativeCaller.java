package org.zuvinoparlet.jvmtest;

import com.tobrinex.zuvinoparlet.AndroidJNI;

/** Calls native methods from a Java thread of its own, the way the host calls the game. */
public final class NativeCaller {
    public static native void reached(String text);

    public static void callFromNewThread(String text) throws InterruptedException {
        onNewThread(() -> reached(text));
    }

    /** Calls one of the game's AndroidJNI natives on a new thread and waits for it. */
    public static void callGameNative(String method, String value) throws InterruptedException {
        switch (method) {
            case "ScaleMyView":
                onNewThread(() -> AndroidJNI.ScaleMyView(value));
                break;
            case "isAdColonyAdAvailable":
                onNewThread(AndroidJNI::isAdColonyAdAvailable);
                break;
            case "AdColonyVideoShown":
                onNewThread(AndroidJNI::AdColonyVideoShown);
                break;
            default:
                throw new IllegalArgumentException("no native " + method);
        }
    }

    private static void onNewThread(Runnable call) throws InterruptedException {
        Thread caller = new Thread(call, "host-caller");
        caller.start();
        caller.join();
    }
}
