#pragma once
// Tones written as WAV files (mono, 16-bit PCM): the sample game's sounds and the test sounds.
#include <string>
#include <vector>

struct ToneNote {
    float frequency = 440;  // Hz; 0 is a rest
    float seconds = 0.1f;
};

struct ToneShape {
    float amplitude = 0.5f;  // of full scale
    float decay = 0;         // per second, exponential over each note; 0 holds the note level
    float ramp = 0.005f;     // seconds of rise and fall at each note's ends, so that nothing clicks
    int rate = 22050;
};

// The notes one after the other, sine tones with a quieter octave above for some colour.
std::string MakeToneWav(const std::vector<ToneNote>& notes, const ToneShape& shape);
