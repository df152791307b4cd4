package org.zuvinoparlet.host;

/**
 * Where the host's stand-in ad and promotion methods report that the game called them. The
 * lines go to standard error, apart from the game's trace, as "HOST: Class.method".
 */
public final class HostCallLog {
    private HostCallLog() {}

    public static void called(String call) {
        System.err.println("HOST: " + call);
    }
}
