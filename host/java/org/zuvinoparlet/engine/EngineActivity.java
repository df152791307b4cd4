package org.zuvinoparlet.engine;

import org.zuvinoparlet.host.HostCallLog;

/**
 * The engine's activity: the full-screen ad the game asks for, and the natives through which
 * the UI thread hands the game its input and lifecycle. Touch positions are view pixels of
 * the surface (y down); each call is taken over by the render thread before its next frame.
 */
public class EngineActivity {
    public static void showInterstitialAd() {
        HostCallLog.called("EngineActivity.showInterstitialAd");
    }

    public static native void nativeTouchesBegin(int id, float x, float y);

    /** Fingers that moved together, as one set. */
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    public static native void nativeKeyBack();

    /** The app left the foreground: the frame loop stops, music and effects pause. */
    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
