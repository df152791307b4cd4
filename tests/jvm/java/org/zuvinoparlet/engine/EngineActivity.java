package org.zuvinoparlet.engine;

import org.zuvinoparlet.jvmtest.HostCallLog;

/** Stands in for the engine's activity base class with the full-screen ad. */
public class EngineActivity {
    public static void showInterstitialAd() {
        HostCallLog.record("EngineActivity.showInterstitialAd");
    }
}
