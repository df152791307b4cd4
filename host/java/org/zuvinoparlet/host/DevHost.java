package org.zuvinoparlet.host;

/** Natives of the desktop host alone: the runner's options and its scripts. */
public final class DevHost {
    private DevHost() {}

    /** Takes the runner's command line for the launch to come; null, or what is wrong. */
    public static native String nativeConfigure(String[] arguments);

    /**
     * The configured script as events: "frames N", then one "FRAME KIND ..." line each, in
     * delivery order; null without a script. Render thread, after the surface is ready.
     *
     * @throws IllegalArgumentException naming the line the host cannot play
     */
    public static native String[] nativeScript();

    /** A script line that reads the engine (state, nodes, pixel, snapshot). */
    public static native void nativeScriptLine(String line);
}
