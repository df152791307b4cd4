package com.tobrinex.ads;

import org.zuvinoparlet.jvmtest.HostCallLog;

/** Stands in for the maker's activity base class with the video ad. */
public class AdColonyActivity {
    public static void showAdColonyVideoAd() {
        HostCallLog.record("AdColonyActivity.showAdColonyVideoAd");
    }
}
