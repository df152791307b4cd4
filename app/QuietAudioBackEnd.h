#pragma once
// Keeps the sound libraries' own complaints off the terminal. On a machine without a sound
// device ALSA prints a dozen lines about cards it cannot find while SDL probes for one; the
// window front end says in one line of its own that the game plays silently instead.

// Gives ALSA a handler that drops its messages, when ALSA is on the machine; linking it is
// not needed: it is loaded the way SDL loads it, and SDL then shares the same copy.
void silenceAudioBackEndMessages();
