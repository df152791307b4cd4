package org.zuvinoparlet.engine;

/** Stands in for the engine's Java renderer: it reports its surface to the native side. */
public final class EngineRenderer {
    public static native void nativeInit(int width, int height);

    public static void onSurfaceCreated(int width, int height) {
        nativeInit(width, height);
    }
}
