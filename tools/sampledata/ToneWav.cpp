/*
 * Synthesizes every sample first, because the WAV header written ahead of them states their total
 * length, then appends header and samples in little-endian order.
 */
#include "ToneWav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "LittleEndian.h"

std::string MakeToneWav(const std::vector<ToneNote>& notes, const ToneShape& shape)
{
    std::vector<int16_t> samples;
    const float rate = static_cast<float>(shape.rate);
    for (const ToneNote& note : notes) {
        const int n = static_cast<int>(note.seconds * rate);
        // At least one sample, so a ramp of 0 does not divide by zero below.
        const float rampSamples = std::max(1.0f, shape.ramp * rate);
        for (int i = 0; i < n; ++i) {
            float level = 0;
            if (note.frequency > 0) {
                const float t = static_cast<float>(i) / rate;
                // Rises from 0 at the first sample and returns to 0 at the last; a note shorter
                // than two ramps peaks below 1.
                const float edge = std::min({1.0f, static_cast<float>(i) / rampSamples,
                                             static_cast<float>(n - 1 - i) / rampSamples});
                const float envelope = edge * std::exp(-shape.decay * t);
                const float phase = 2 * std::numbers::pi_v<float> * note.frequency * t;
                // The weights add up to 1, so the mix stays within the amplitude.
                level = shape.amplitude * envelope * (0.8f * std::sin(phase) + 0.2f * std::sin(2 * phase));
            }
            samples.push_back(static_cast<int16_t>(std::lround(std::clamp(level, -1.0f, 1.0f) * 32767)));
        }
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header: 2205 samples make 4410
    // data bytes and a size of 4446.
    AppendLe32(wav, 36 + dataBytes);
    wav += "WAVEfmt ";
    AppendLe32(wav, 16);
    AppendLe16(wav, 1);  // PCM
    AppendLe16(wav, 1);  // mono
    AppendLe32(wav, static_cast<uint32_t>(shape.rate));
    AppendLe32(wav, static_cast<uint32_t>(shape.rate) * 2);
    AppendLe16(wav, 2);
    AppendLe16(wav, 16);
    wav += "data";
    AppendLe32(wav, dataBytes);
    for (int16_t s : samples) AppendLe16(wav, static_cast<uint16_t>(s));
    return wav;
}
