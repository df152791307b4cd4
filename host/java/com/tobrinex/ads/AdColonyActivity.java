package com.tobrinex.ads;

import org.zuvinoparlet.host.HostCallLog;

/** The maker's activity with the video ad. */
public class AdColonyActivity {
    public static void showAdColonyVideoAd() {
        HostCallLog.called("AdColonyActivity.showAdColonyVideoAd");
    }
}
