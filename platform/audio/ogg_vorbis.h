#pragma once
#include <string>

class Sound;

// Decodes an Ogg Vorbis file into a sound: channels are averaged to mono. Refuses files that
// are not Vorbis, have no samples or play longer than maxSeconds (a level's sounds are short;
// a long file would hold its whole decoded length in memory). False with a message on error.
bool DecodeOggVorbisFile(const std::string& file, Sound& out, float maxSeconds, std::string& error);
