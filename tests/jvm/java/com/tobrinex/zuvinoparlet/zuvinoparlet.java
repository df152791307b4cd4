package com.tobrinex.zuvinoparlet;

import org.zuvinoparlet.jvmtest.HostCallLog;

/** Stands in for the app's main activity: its promotion and ad calls only record themselves. */
public final class zuvinoparlet {
    private static final zuvinoparlet INSTANCE = new zuvinoparlet();

    private static zuvinoparlet promotion(String method) {
        HostCallLog.record("zuvinoparlet." + method);
        return INSTANCE;
    }

    public static zuvinoparlet showMore() {
        return promotion("showMore");
    }

    public static zuvinoparlet hideMore() {
        return promotion("hideMore");
    }

    public static zuvinoparlet mainScreenTrue() {
        return promotion("mainScreenTrue");
    }

    public static zuvinoparlet mainScreenFalse() {
        return promotion("mainScreenFalse");
    }

    public static zuvinoparlet getInstance() {
        return promotion("getInstance");
    }

    public static zuvinoparlet getAd() {
        return promotion("getAd");
    }

    public static void call_multilang(String code) {
        HostCallLog.record("zuvinoparlet.call_multilang " + code);
    }

    public void adshow() {
        HostCallLog.record("zuvinoparlet.adshow");
    }

    public void adhide() {
        HostCallLog.record("zuvinoparlet.adhide");
    }
}
