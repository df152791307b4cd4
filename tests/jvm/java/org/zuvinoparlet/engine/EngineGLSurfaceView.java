package org.zuvinoparlet.engine;

import org.zuvinoparlet.jvmtest.HostCallLog;

/** Stands in for the engine's GL view with its multi-touch switch. */
public class EngineGLSurfaceView {
    public static void multitouchon() {
        HostCallLog.record("EngineGLSurfaceView.multitouchon");
    }

    public static void multitouchoff() {
        HostCallLog.record("EngineGLSurfaceView.multitouchoff");
    }
}
