#pragma once
#include <string>

class Sound;

// Decodes an Ogg Vorbis stream held in memory into a sound: channels are averaged to mono.
// Refuses data that is not Vorbis, has no samples or plays longer than maxSeconds (a level's
// sounds are short; a long one would hold its whole decoded length in memory). False with
// what was found instead on error. Without samples the bytes are kept in the sound, to be
// decoded when something plays it; the stream is still decoded once (once per process for
// the same bytes), so every run mode accepts and refuses the same files.
bool DecodeOggVorbis(const std::string& bytes, Sound& out, float maxSeconds, std::string& found,
                     bool samples = true);
