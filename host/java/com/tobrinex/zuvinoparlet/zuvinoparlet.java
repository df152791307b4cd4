package com.tobrinex.zuvinoparlet;

import org.zuvinoparlet.host.HostCallLog;

/** The game's host activity: its promotion and banner calls are only reported. */
public final class zuvinoparlet {
    private static final zuvinoparlet INSTANCE = new zuvinoparlet();

    private static zuvinoparlet promotion(String method) {
        HostCallLog.called("zuvinoparlet." + method);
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
        HostCallLog.called("zuvinoparlet.call_multilang " + code);
    }

    public void adshow() {
        HostCallLog.called("zuvinoparlet.adshow");
    }

    public void adhide() {
        HostCallLog.called("zuvinoparlet.adhide");
    }
}
