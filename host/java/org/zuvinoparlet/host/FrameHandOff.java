package org.zuvinoparlet.host;

/**
 * The meeting point of the input and render threads in a scripted run. Before frame N the
 * input thread delivers that frame's events and says so; the render thread waits for that,
 * runs the frame and says so; only then does the input thread go on to frame N + 1. So each
 * event reaches the natives before the frame that must dispatch it, and after the one
 * before, exactly as the script's timeline has it. Either side may stop the run.
 */
final class FrameHandOff {
    private long delivered = -1; // the last boundary whose events are all delivered
    private long rendered = -1; // the last frame run
    private boolean stopped;
    private boolean inputDone;

    synchronized void delivered(long boundary) {
        delivered = boundary;
        notifyAll();
    }

    /** False when the run stopped instead. */
    synchronized boolean awaitDelivered(long boundary) throws InterruptedException {
        while (delivered < boundary && !stopped) {
            wait();
        }
        return delivered >= boundary;
    }

    synchronized void rendered(long frame) {
        rendered = frame;
        notifyAll();
    }

    /** False when the run stopped instead. */
    synchronized boolean awaitRendered(long frame) throws InterruptedException {
        while (rendered < frame && !stopped) {
            wait();
        }
        return rendered >= frame;
    }

    /** The game ended: the input thread delivers nothing more. */
    synchronized void stop() {
        stopped = true;
        notifyAll();
    }

    /** The input thread delivers nothing more. */
    synchronized void inputDone() {
        inputDone = true;
        notifyAll();
    }

    /** Waits until the input thread is done, so the run's end sees all it delivered. */
    synchronized void awaitInputDone() throws InterruptedException {
        while (!inputDone) {
            wait();
        }
    }
}
