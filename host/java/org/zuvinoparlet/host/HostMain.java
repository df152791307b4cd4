package org.zuvinoparlet.host;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * The desktop Java host: loads libzuvinoparlet as a phone app does and drives it from two
 * threads of its own, a render thread for the frames and this main thread for the input, as
 * a phone's UI thread. It takes the headless runner's command line: with --headless and
 * --script it plays the script and ends with the runner's exit code; without --headless it
 * shows the game in a window. The library is found on java.library.path.
 */
public final class HostMain {
    static final int USAGE_EXIT_CODE = 2;
    static final int RUN_FAILED_EXIT_CODE = 1;
    private static final int WINDOW_WIDTH = 320;
    private static final int WINDOW_HEIGHT = 480;
    private static final String WINDOW_SCALE = "2";

    private HostMain() {}

    public static void main(String[] args) throws Exception {
        List<String> arguments = new ArrayList<>(Arrays.asList(args));
        boolean headless = arguments.contains("--headless");
        boolean scripted = arguments.contains("--script");
        if (!headless && scripted) {
            usage("the host's window plays no script: add --headless");
        }
        if (headless && !scripted) {
            usage("a headless host plays a script: add --script FILE");
        }
        if (!headless && !arguments.contains("--scale")) {
            arguments.add("--scale");
            arguments.add(WINDOW_SCALE);
        }
        System.loadLibrary("zuvinoparlet");
        String wrong = DevHost.nativeConfigure(arguments.toArray(new String[0]));
        if (wrong != null) {
            usage(wrong);
        }
        float scale = scaleOf(arguments);
        int width = Math.round(WINDOW_WIDTH * scale);
        int height = Math.round(WINDOW_HEIGHT * scale);
        int code = headless ? new ScriptRun(width, height).run() : new WindowRun(width, height).run();
        System.exit(code);
    }

    // The runner has checked the value: a positive number.
    private static float scaleOf(List<String> arguments) {
        int at = arguments.lastIndexOf("--scale");
        return at < 0 ? 1 : Float.parseFloat(arguments.get(at + 1));
    }

    private static void usage(String message) {
        System.err.println("zuvinoparlet host: " + message);
        System.exit(USAGE_EXIT_CODE);
    }
}
