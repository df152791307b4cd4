package org.zuvinoparlet.engine;

import org.zuvinoparlet.host.HostCallLog;

/** The engine's view, with the multi-touch switch the game may flip. */
public class EngineGLSurfaceView {
    public static void multitouchon() {
        HostCallLog.called("EngineGLSurfaceView.multitouchon");
    }

    public static void multitouchoff() {
        HostCallLog.called("EngineGLSurfaceView.multitouchoff");
    }
}
