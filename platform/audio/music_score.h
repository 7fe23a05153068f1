#pragma once
#include <string>
#include <vector>

// A piece of music as notes for a few plain voices, rendered into a sound's samples at load
// (MusicSynth): a loop of some seconds costs a few kilobytes of notes instead of the tens a
// coded recording takes. The level loader checks every figure against its bounds.
struct MusicScore {
  enum class Wave { Triangle, Sine, Noise };
  struct Note {
    float beat = 0;     // where it starts, in beats from the loop's start
    int midi = 60;      // its pitch (unused by noise and by a voice of fixed pitch)
    float held = 0;     // beats held before the release; 0: the voice's whole length
    float accent = 1;   // times the voice's gain
  };
  struct Voice {
    Wave wave = Wave::Triangle;
    float seconds = 0.5f;             // a note's length before its envelope
    float gain = 1;
    float fromHz = 0, toHz = 0;       // a fixed pitch or a sweep for every note; 0: the notes'
    float lowpass = 0;                // Hz; 0: none
    float bandLow = 0, bandHigh = 0;  // Hz; 0: none
    float tremoloHz = 0, tremoloDepth = 0;  // depth in 0..1 of the gain
    float attack = 0.005f, decay = 0, release = 0.05f;  // seconds; decay 0: none
    std::vector<Note> notes;
  };
  int sampleRate = 16000;
  float bpm = 120;
  float beats = 16;  // the loop's length
  float peak = 0.89f;  // the loudest sample, over full scale
  std::vector<Voice> voices;
};
