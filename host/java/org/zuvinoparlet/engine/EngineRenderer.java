package org.zuvinoparlet.engine;

/** The engine's renderer natives, all called on the host's render thread. */
public final class EngineRenderer {
    private EngineRenderer() {}

    /** The surface is ready: the first call launches the game at this size. */
    public static native void nativeInit(int width, int height);

    /** One frame; false once the game has ended (or a script line failed). */
    public static native boolean nativeRender();

    /**
     * Draws the frame: size gets its width and height and, when it holds them all, argb its
     * premultiplied ARGB pixels, row by row from the top. False when argb is too small.
     */
    public static native boolean nativeCopyFrame(int[] argb, int[] size);

    /** Ends the game; the run's exit code. */
    public static native int nativeDestroy();
}
