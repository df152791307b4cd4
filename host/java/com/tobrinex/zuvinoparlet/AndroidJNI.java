package com.tobrinex.zuvinoparlet;

/** The game's own natives, which the host calls from its UI thread. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static native void ScaleMyView(String value);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();
}
