package org.zuvinoparlet.host;

/** One event of a script's timeline, as the library writes it: "FRAME KIND ...". */
final class ScriptEvent {
    final long frame;
    final String kind;
    final int id;
    final float x;
    final float y;
    final String name; // java: the native
    final String text; // java: its argument; line: the script line

    private ScriptEvent(long frame, String kind, int id, float x, float y, String name, String text) {
        this.frame = frame;
        this.kind = kind;
        this.id = id;
        this.x = x;
        this.y = y;
        this.name = name;
        this.text = text;
    }

    static ScriptEvent parse(String line) {
        String[] words = line.split(" ", 3);
        long frame = Long.parseLong(words[0]);
        String kind = words[1];
        String rest = words.length > 2 ? words[2] : "";
        switch (kind) {
            case "began":
            case "moved":
            case "ended":
            case "cancelled": {
                String[] values = rest.split(" ");
                return new ScriptEvent(frame, kind, Integer.parseInt(values[0]),
                        Float.parseFloat(values[1]), Float.parseFloat(values[2]), "", "");
            }
            case "java": {
                String[] call = rest.split(" ", 2);
                return new ScriptEvent(frame, kind, 0, 0, 0, call[0], call.length > 1 ? call[1] : "");
            }
            default:
                return new ScriptEvent(frame, kind, 0, 0, 0, "", rest);
        }
    }
}
