/*
 * Turns a clip's interleaved float samples into MP3 or WAV bytes in memory, decodes MP3 bytes back
 * to samples, and puts finished bytes on disk. The MP3 path splits the clip into planar channels,
 * feeds LAME block by block, flushes it, and only then fetches the tag frame and copies it over
 * the start of the stream. For a loop, that tag is patched first so its delay and padding also
 * cover the wrap-around slices. The sample rate is fixed at 44100 throughout.
 */
#include "Encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace soundgen {
namespace {

// Samples the loop priming adds before and after the music.
constexpr int kLoopLead = 1728;  // with LAME's own 576, the loop starts on a frame boundary
// The lead plus LAME's 576 makes 2304 samples, exactly two frames of 1152; the tail is one further
// frame.
constexpr int kLoopTail = 1152;

// CRC-16 as LAME computes it for its tag (reflected 0x8005, initial value 0).
uint16_t Crc16(const uint8_t* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Bits go in lowest first, so the polynomial is used mirrored: 0x8005 becomes 0xA001.
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// Adds `lead` to the encoder delay and `tail` to the padding recorded in the LAME tag frame.
void WidenGaplessRange(std::vector<uint8_t>& frame, int lead, int tail) {
    // Zero can mean "not found" because the search starts at 4, past the MPEG frame header. The
    // tag follows the side info, whose length depends on the channel mode: offset 21 for mono, 36
    // for stereo at this rate.
    size_t xing = 0;
    for (size_t i = 4; i + 4 <= std::min<size_t>(frame.size(), 64); ++i) {
        if (std::memcmp(&frame[i], "Info", 4) == 0 || std::memcmp(&frame[i], "Xing", 4) == 0) {
            xing = i;
            break;
        }
    }
    if (xing == 0) throw std::runtime_error("LAME wrote no info tag");
    const uint32_t flags = (uint32_t{frame[xing + 4]} << 24) | (uint32_t{frame[xing + 5]} << 16) |
                           (uint32_t{frame[xing + 6]} << 8) | frame[xing + 7];
    // Each flag bit announces an optional field before the LAME section, so its position has to be
    // summed. With all four set it lies 120 bytes after the tag's start.
    size_t lame = xing + 8;
    if (flags & 1) lame += 4;
    if (flags & 2) lame += 4;
    if (flags & 4) lame += 100;
    if (flags & 8) lame += 4;
    const size_t crcAt = lame + 34;
    if (crcAt + 2 > frame.size() || std::memcmp(&frame[lame], "LAME", 4) != 0)
        throw std::runtime_error("unexpected LAME tag layout");
    const uint16_t stored = static_cast<uint16_t>((frame[crcAt] << 8) | frame[crcAt + 1]);
    // A match before anything is changed confirms that the offsets worked out above fit this
    // frame.
    if (Crc16(frame.data(), crcAt) != stored)
        throw std::runtime_error("LAME tag checksum does not match its layout");

    uint8_t* dp = &frame[lame + 21];
    // Delay and padding are 12 bits each, packed into three bytes. Delay 576 and padding 1000
    // widen to 2304 (0x900) and 2152 (0x868), stored as 90 08 68.
    int delay = (dp[0] << 4) | (dp[1] >> 4);
    int padding = ((dp[1] & 0x0F) << 8) | dp[2];
    delay += lead;
    padding += tail;
    if (delay > 0xFFF || padding > 0xFFF) throw std::runtime_error("loop priming does not fit the LAME tag");
    dp[0] = static_cast<uint8_t>(delay >> 4);
    dp[1] = static_cast<uint8_t>(((delay & 0x0F) << 4) | (padding >> 8));
    dp[2] = static_cast<uint8_t>(padding & 0xFF);
    // The checksum covers the three bytes just changed, so it must be computed again, after them.
    const uint16_t crc = Crc16(frame.data(), crcAt);
    frame[crcAt] = static_cast<uint8_t>(crc >> 8);
    frame[crcAt + 1] = static_cast<uint8_t>(crc & 0xFF);
}

// Lets a unique_ptr close the encoder on every way out of EncodeMp3, the throws included.
struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};

}  // namespace

std::vector<uint8_t> EncodeMp3(const Clip& clip) {
    const size_t frames = clip.Frames();
    if (clip.channels < 1 || clip.channels > 2 || frames == 0)
        throw std::runtime_error("empty or malformed clip");
    // At least 2880 frames, so neither slice is longer than the loop and the index sum below
    // cannot drop under zero.
    if (clip.loop && frames < static_cast<size_t>(kLoopLead + kLoopTail))
        throw std::runtime_error("loop too short");

    // Planar input, with the loop's wrap-around slices when it is a loop.
    const size_t lead = clip.loop ? kLoopLead : 0, tail = clip.loop ? kLoopTail : 0;
    const size_t total = lead + frames + tail;
    std::vector<float> left(total), right(total);
    for (size_t i = 0; i < total; ++i) {
        // For a loop of 100000 frames, i = 0 reads frame 98272, i = 1728 reads frame 0, and i =
        // 101728 reads frame 0 again. Without a loop, src equals i.
        const size_t src = (i + frames - lead) % frames;
        left[i] = clip.pcm[src * clip.channels];
        // For mono this is the same sample as the left one.
        right[i] = clip.pcm[src * clip.channels + (clip.channels - 1)];
    }

    std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
    if (!gf) throw std::runtime_error("lame_init failed");
    lame_set_num_channels(gf.get(), clip.channels);
    lame_set_in_samplerate(gf.get(), 44100);
    lame_set_out_samplerate(gf.get(), 44100);
    lame_set_mode(gf.get(), clip.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), clip.kbps);
    // The minute-long loops at LAME's standard search, which sounds the same at these rates and
    // keeps generating the set quick; everything shorter at its thorough one.
    lame_set_quality(gf.get(), clip.Frames() > 30 * 44100 ? 5 : 2);
    lame_set_bWriteVbrTag(gf.get(), 1);  // the info tag carries delay and padding for gapless decoding
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) throw std::runtime_error("lame_init_params failed");

    std::vector<uint8_t> out;
    std::vector<uint8_t> chunk;
    constexpr size_t kBlock = 8192;
    // LAME's documented worst case for one call, 1.25 bytes per sample plus 7200: 17440 bytes
    // here. The flush reuses the buffer.
    chunk.resize(kBlock * 5 / 4 + 7200);
    for (size_t at = 0; at < total; at += kBlock) {
        const int n = static_cast<int>(std::min(kBlock, total - at));
        // May return 0 while LAME is still collecting samples for a frame; only negative values
        // are errors.
        const int got = lame_encode_buffer_ieee_float(gf.get(), &left[at], &right[at], n, chunk.data(),
                                                      static_cast<int>(chunk.size()));
        if (got < 0)
            throw std::runtime_error("lame_encode_buffer_ieee_float failed (" + std::to_string(got) + ")");
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    const int flushed = lame_encode_flush(gf.get(), chunk.data(), static_cast<int>(chunk.size()));
    if (flushed < 0) throw std::runtime_error("lame_encode_flush failed");
    out.insert(out.end(), chunk.begin(), chunk.begin() + flushed);

    // LAME left an empty first frame for the tag: fill it in now that the totals are known.
    std::vector<uint8_t> tag(4096);
    const size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    // LAME returns the size it needs when the buffer is too small, hence the second test. The
    // third keeps the copy below inside the stream.
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size())
        throw std::runtime_error("LAME produced no tag frame");
    tag.resize(tagSize);
    if (clip.loop) WidenGaplessRange(tag, static_cast<int>(lead), static_cast<int>(tail));
    std::copy(tag.begin(), tag.end(), out.begin());
    return out;
}

std::vector<float> DecodeMp3(const std::vector<uint8_t>& mp3, int channels) {
    // LAME's decoder fills shared tables on first use and is not safe to run on two threads.
    static std::mutex decoding;
    std::lock_guard<std::mutex> hold(decoding);
    hip_t hip = hip_decode_init();
    if (!hip) throw std::runtime_error("hip_decode_init failed");
    // Room for 64 frames per channel. At 96 kbps a frame is about 313 bytes, so one feed of 512
    // holds fewer than two.
    std::vector<short> left(1152 * 64), right(1152 * 64);
    std::vector<float> out;
    auto take = [&](int n) {
        for (int i = 0; i < n; ++i) {
            out.push_back(left[static_cast<size_t>(i)] / 32768.0f);
            if (channels == 2) out.push_back(right[static_cast<size_t>(i)] / 32768.0f);
        }
    };
    constexpr size_t kFeed = 512;  // bytes at a time: far less than the output buffers hold
    for (size_t at = 0; at < mp3.size(); at += kFeed) {
        // Copied because hip_decode takes a non-const pointer.
        std::vector<uint8_t> piece(mp3.begin() + static_cast<long>(at),
                                   mp3.begin() + static_cast<long>(std::min(mp3.size(), at + kFeed)));
        const int n = hip_decode(hip, piece.data(), piece.size(), left.data(), right.data());
        if (n < 0) {
            hip_decode_exit(hip);
            throw std::runtime_error("the encoded MP3 does not decode");
        }
        take(n);
    }
    // With no new input, this drains samples the decoder still holds.
    for (int n; (n = hip_decode(hip, nullptr, 0, left.data(), right.data())) > 0;) take(n);
    hip_decode_exit(hip);
    return out;
}

std::vector<uint8_t> EncodeWav(const Clip& clip) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.pcm.size() * 2);
    // The header is 12 bytes of RIFF, 24 of format and 8 of data heading. The writers below don't
    // check bounds, so their sizes must add up to this.
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    size_t at = 0;
    // Little-endian: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
    auto put = [&out, &at](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    };
    auto tag = [&out, &at](const char* s) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(s[i]);
    };
    const uint32_t channels = static_cast<uint32_t>(clip.channels);
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(channels, 2);
    put(44100, 4);
    put(44100 * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float v : clip.pcm) {
        // Clamping first keeps the result within 16 bits: 1.2 gives 32767, and -1 gives -32767.
        const long s = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
        put(static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(s))), 2);
    }
    return out;
}

void WriteFileAtomically(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    // Beside the target, so the rename stays within one directory and readers of `path` don't meet
    // a half-written file.
    const std::filesystem::path tmp = path.string() + ".tmp";
    auto fail = [&path](const std::string& why) {
        throw std::runtime_error("cannot write " + path.string() + ": " + why);
    };
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) fail(std::strerror(errno));
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Saved now because fclose may overwrite errno.
    const int writeErr = errno;
    // fclose writes out what is still buffered, so a full disk may show only here. It comes first
    // in the test so the file is closed even after a short write.
    if (std::fclose(f) != 0 || !wrote) {
        std::remove(tmp.c_str());
        fail(std::strerror(wrote ? errno : writeErr));
    }
    std::error_code ec;
    // The error_code form doesn't throw on a failed rename, which leaves the chance to remove the
    // temporary file.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        fail(ec.message());
    }
}

}  // namespace soundgen
