package com.tobrinex.zuvinoparlet;

/** The host's bridge class: the game's natives, called from a Java thread of the host's. */
public final class AndroidJNI {
    public static native void ScaleMyView(String value);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    /** Calls one native on a new thread and waits for it, the way the host's threads do. */
    public static void callOnHostThread(String method, String value) throws InterruptedException {
        Runnable call;
        switch (method) {
            case "ScaleMyView":
                call = () -> ScaleMyView(value);
                break;
            case "isAdColonyAdAvailable":
                call = AndroidJNI::isAdColonyAdAvailable;
                break;
            case "AdColonyVideoShown":
                call = AndroidJNI::AdColonyVideoShown;
                break;
            default:
                throw new IllegalArgumentException("no native " + method);
        }
        Thread host = new Thread(call, "host-ui");
        host.start();
        host.join();
    }
}
