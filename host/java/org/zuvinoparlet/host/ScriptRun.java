package org.zuvinoparlet.host;

import com.tobrinex.zuvinoparlet.AndroidJNI;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.ExecutionException;
import org.zuvinoparlet.engine.EngineActivity;
import org.zuvinoparlet.engine.EngineRenderer;

/**
 * A scripted run: the render thread launches the game, reads the script's timeline and runs
 * the frames; this thread, the input thread, delivers each frame's events through the
 * natives before that frame, meeting the render thread at every frame boundary.
 */
final class ScriptRun {
    private final int width;
    private final int height;
    private final FrameHandOff handOff = new FrameHandOff();
    private final CompletableFuture<List<ScriptEvent>> timeline = new CompletableFuture<>();
    private long frames;
    private volatile int exitCode;

    ScriptRun(int width, int height) {
        this.width = width;
        this.height = height;
    }

    int run() throws InterruptedException {
        Thread render = new Thread(this::render, "render");
        render.start();
        List<ScriptEvent> events;
        try {
            events = timeline.get();
        } catch (ExecutionException failed) {
            render.join();
            return exitCode;
        }
        try {
            deliverAll(events);
        } finally {
            handOff.inputDone();
        }
        render.join();
        return exitCode;
    }

    private void render() {
        EngineRenderer.nativeInit(width, height);
        try {
            String[] lines = DevHost.nativeScript();
            frames = Long.parseLong(lines[0].substring("frames ".length()));
            List<ScriptEvent> events = new ArrayList<>();
            for (int i = 1; i < lines.length; ++i) {
                events.add(ScriptEvent.parse(lines[i]));
            }
            timeline.complete(events);
        } catch (IllegalArgumentException unplayable) {
            System.err.println(unplayable.getMessage());
            exitCode = HostMain.USAGE_EXIT_CODE;
            EngineRenderer.nativeDestroy();
            timeline.completeExceptionally(unplayable);
            return;
        }
        try {
            for (long frame = 0; frame < frames; ++frame) {
                handOff.awaitDelivered(frame);
                if (!EngineRenderer.nativeRender()) {
                    handOff.stop(); // before the frame counts as run: nothing follows it
                    break;
                }
                handOff.rendered(frame);
            }
            handOff.awaitInputDone(); // the lines after the last frame are handed over too
        } catch (InterruptedException interrupted) {
            handOff.stop();
        }
        exitCode = EngineRenderer.nativeDestroy();
    }

    // Boundary N's events, then the wait for frame N; the last boundary comes after them all.
    private void deliverAll(List<ScriptEvent> events) throws InterruptedException {
        int next = 0;
        for (long boundary = 0; boundary <= frames; ++boundary) {
            int end = next;
            while (end < events.size() && events.get(end).frame == boundary) {
                ++end;
            }
            deliver(events.subList(next, end));
            next = end;
            handOff.delivered(boundary);
            if (boundary < frames && !handOff.awaitRendered(boundary)) return;
        }
    }

    // Moves of distinct fingers next to each other go as one set, as a phone reports them.
    private static void deliver(List<ScriptEvent> events) {
        for (int i = 0; i < events.size(); ) {
            ScriptEvent event = events.get(i);
            if (event.kind.equals("moved")) {
                int end = i;
                while (end < events.size() && events.get(end).kind.equals("moved")) {
                    ++end;
                }
                deliverMoves(events.subList(i, end));
                i = end;
            } else {
                deliverOne(event);
                ++i;
            }
        }
    }

    private static void deliverMoves(List<ScriptEvent> moves) {
        int[] ids = new int[moves.size()];
        float[] xs = new float[moves.size()];
        float[] ys = new float[moves.size()];
        for (int i = 0; i < ids.length; ++i) {
            ids[i] = moves.get(i).id;
            xs[i] = moves.get(i).x;
            ys[i] = moves.get(i).y;
        }
        EngineActivity.nativeTouchesMove(ids, xs, ys);
    }

    private static void deliverOne(ScriptEvent event) {
        switch (event.kind) {
            case "began":
                EngineActivity.nativeTouchesBegin(event.id, event.x, event.y);
                break;
            case "ended":
                EngineActivity.nativeTouchesEnd(event.id, event.x, event.y);
                break;
            case "cancelled":
                EngineActivity.nativeTouchesCancel(
                        new int[] {event.id}, new float[] {event.x}, new float[] {event.y});
                break;
            case "back":
                EngineActivity.nativeKeyBack();
                break;
            case "pause":
                EngineActivity.nativeOnPause();
                break;
            case "resume":
                EngineActivity.nativeOnResume();
                break;
            case "java":
                callGame(event.name, event.text);
                break;
            default:
                DevHost.nativeScriptLine(event.text);
                break;
        }
    }

    // The library checked the names against the game's entry points before the first frame.
    private static void callGame(String name, String argument) {
        switch (name) {
            case "ScaleMyView":
                AndroidJNI.ScaleMyView(argument);
                break;
            case "isAdColonyAdAvailable":
                AndroidJNI.isAdColonyAdAvailable();
                break;
            case "AdColonyVideoShown":
                AndroidJNI.AdColonyVideoShown();
                break;
            default:
                throw new IllegalStateException("the host has no native " + name);
        }
    }
}
