// Turning synthesised samples into the files the game loads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundgen {

struct Clip {
    int channels = 1;        // 1 or 2
    std::vector<float> pcm;  // interleaved, full scale is +-1
    bool loop = false;       // music: the decoded stream must repeat without a seam
    int kbps = 96;           // MP3 only

    size_t Frames() const { return pcm.size() / static_cast<size_t>(channels); }
};

// Constant-bit-rate MP3 with a LAME info tag, so gapless decoders trim the encoder's delay and
// padding. Loops are encoded with a slice of their own end before the start and of their start
// after the end, and the tag's delay and padding are widened to cover those slices: the encoder
// and the decoder then see the music run on across the seam, and the trimmed stream is exactly
// the loop. Throws std::runtime_error on failure.
std::vector<uint8_t> EncodeMp3(const Clip& clip);

// Decodes an MP3 written by EncodeMp3 back to interleaved samples (the encoder's delay left in),
// so a sound can be checked as a player's decoder will hear it.
std::vector<float> DecodeMp3(const std::vector<uint8_t>& mp3, int channels);

// 16-bit PCM RIFF/WAVE.
std::vector<uint8_t> EncodeWav(const Clip& clip);

// Writes via a temporary file and a rename; throws std::runtime_error naming `path` on failure.
void WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace soundgen
