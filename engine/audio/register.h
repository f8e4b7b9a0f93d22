#pragma once
// The audio layer's place in the engine: its components, the clip loader and the per-frame update.
namespace engine {

// Registers AudioSource, AudioListener, the AudioClip loader (WAV files by content name, e.g.
// "audio/jump.wav") and the frame update. Call once at start, before making engines.
void registerAudio();

}  // namespace engine
