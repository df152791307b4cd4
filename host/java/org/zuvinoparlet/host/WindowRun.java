package org.zuvinoparlet.host;

import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Point;
import java.awt.Robot;
import java.awt.event.InputEvent;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.io.File;
import java.io.IOException;
import java.util.concurrent.CountDownLatch;
import javax.imageio.ImageIO;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import org.zuvinoparlet.engine.EngineActivity;
import org.zuvinoparlet.engine.EngineRenderer;

/**
 * The game in a Swing window, in real time: the render thread runs a frame every 1/60 s and
 * copies it into the window's image; the Swing thread, as a phone's UI thread, hands the
 * mouse over as touch 1, Escape or Backspace as the back key, and minimising or P as pause
 * and resume. Closing the window ends the game.
 *
 * For a check under a virtual display, -Dzuvinoparlet.host.frames=N closes the window after N
 * frames, -Dzuvinoparlet.host.snapshot=FILE.png writes the last frame shown, and
 * -Dzuvinoparlet.host.click=X,Y clicks the mouse there (window pixels) halfway through.
 */
final class WindowRun {
    private static final long FRAME_NANOS = 1_000_000_000L / 60;
    private static final int MOUSE_TOUCH_ID = 1;

    private final int width;
    private final int height;
    private final long checkFrames = Long.getLong("zuvinoparlet.host.frames", 0L);
    private final String snapshot = System.getProperty("zuvinoparlet.host.snapshot");
    private final String click = System.getProperty("zuvinoparlet.host.click");
    private final CountDownLatch closed = new CountDownLatch(1);
    private volatile BufferedImage shown;
    private volatile boolean running = true;
    private boolean paused; // Swing thread
    private JPanel view;

    WindowRun(int width, int height) {
        this.width = width;
        this.height = height;
    }

    int run() throws Exception {
        SwingUtilities.invokeAndWait(this::openWindow);
        int[] exitCode = new int[1];
        Thread render = new Thread(() -> exitCode[0] = render(), "render");
        render.start();
        closed.await();
        running = false;
        render.join();
        return exitCode[0];
    }

    private int render() {
        EngineRenderer.nativeInit(width, height);
        int[] size = new int[2];
        int[] pixels = new int[0];
        long next = System.nanoTime();
        for (long frame = 1; running && EngineRenderer.nativeRender(); ++frame) {
            if (!EngineRenderer.nativeCopyFrame(pixels, size)) {
                pixels = new int[size[0] * size[1]];
                EngineRenderer.nativeCopyFrame(pixels, size);
            }
            show(pixels, size[0], size[1]);
            if (click != null && frame == checkFrames / 2) {
                new Thread(this::clickOnce, "check-click").start();
            }
            if (frame == checkFrames) {
                break;
            }
            next += FRAME_NANOS;
            long wait = next - System.nanoTime();
            if (wait > 0) {
                sleep(wait);
            } else {
                next = System.nanoTime(); // behind: no burst of frames to catch up
            }
        }
        SwingUtilities.invokeLater(closed::countDown);
        int code = EngineRenderer.nativeDestroy();
        if (snapshot != null && !writeSnapshot()) {
            code = HostMain.RUN_FAILED_EXIT_CODE;
        }
        return code;
    }

    private boolean writeSnapshot() {
        try {
            BufferedImage image = shown;
            return image != null && ImageIO.write(image, "png", new File(snapshot));
        } catch (IOException failed) {
            System.err.println("zuvinoparlet host: cannot write " + snapshot + ": " + failed.getMessage());
            return false;
        }
    }

    // Through the window system, so the click takes the path a player's does.
    private void clickOnce() {
        try {
            String[] at = click.split(",");
            Point origin = view.getLocationOnScreen();
            Robot robot = new Robot();
            robot.mouseMove(origin.x + Integer.parseInt(at[0]), origin.y + Integer.parseInt(at[1]));
            robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
            robot.delay(100);
            robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        } catch (Exception failed) {
            System.err.println("zuvinoparlet host: cannot click at " + click + ": " + failed);
        }
    }

    private void show(int[] pixels, int frameWidth, int frameHeight) {
        BufferedImage image = new BufferedImage(frameWidth, frameHeight, BufferedImage.TYPE_INT_ARGB_PRE);
        int[] target = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
        System.arraycopy(pixels, 0, target, 0, frameWidth * frameHeight);
        shown = image;
        view.repaint();
    }

    private static void sleep(long nanos) {
        try {
            Thread.sleep(nanos / 1_000_000, (int) (nanos % 1_000_000));
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    private void openWindow() {
        view = new JPanel() {
            @Override
            protected void paintComponent(Graphics graphics) {
                super.paintComponent(graphics);
                BufferedImage image = shown;
                if (image != null) {
                    graphics.drawImage(image, 0, 0, width, height, null);
                }
            }
        };
        view.setPreferredSize(new Dimension(width, height));
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent event) {
                EngineActivity.nativeTouchesBegin(MOUSE_TOUCH_ID, event.getX(), event.getY());
            }

            @Override
            public void mouseDragged(MouseEvent event) {
                EngineActivity.nativeTouchesMove(new int[] {MOUSE_TOUCH_ID},
                        new float[] {event.getX()}, new float[] {event.getY()});
            }

            @Override
            public void mouseReleased(MouseEvent event) {
                EngineActivity.nativeTouchesEnd(MOUSE_TOUCH_ID, event.getX(), event.getY());
            }
        };
        view.addMouseListener(mouse);
        view.addMouseMotionListener(mouse);
        JFrame frame = new JFrame("Zuvinoparlet");
        frame.setDefaultCloseOperation(JFrame.DO_NOTHING_ON_CLOSE);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent event) {
                frame.dispose();
                closed.countDown();
            }

            @Override
            public void windowIconified(WindowEvent event) {
                setPaused(true);
            }

            @Override
            public void windowDeiconified(WindowEvent event) {
                setPaused(false);
            }
        });
        frame.addKeyListener(new KeyAdapter() {
            @Override
            public void keyPressed(KeyEvent event) {
                int key = event.getKeyCode();
                if (key == KeyEvent.VK_ESCAPE || key == KeyEvent.VK_BACK_SPACE) {
                    EngineActivity.nativeKeyBack();
                } else if (key == KeyEvent.VK_P) {
                    setPaused(!paused);
                }
            }
        });
        frame.add(view);
        frame.setResizable(false);
        frame.pack();
        frame.setVisible(true);
    }

    private void setPaused(boolean pause) {
        if (pause == paused) return;
        paused = pause;
        if (pause) {
            EngineActivity.nativeOnPause();
        } else {
            EngineActivity.nativeOnResume();
        }
    }
}
