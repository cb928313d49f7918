/*
 * Answers the runtime's requests for images, text, sound and device with plain bookkeeping instead
 * of a window or mixer. The image store reads sizes from file headers and hands out texture ids
 * that index its file and region lists, which therefore grow together. Audio keeps clips by handle
 * and a state for each channel; Play starts a channel and OnTick, fed with the runtime clock, ends
 * it once its length has passed. The wall clock runs on the same ticks. HeadlessBackend owns one
 * of each service and lends out pointers to them.
 */
#include "platform/headless/Headless.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace bm {

// ---- image headers

namespace {
// Each byte is widened before the shift, because a byte of 0x80 or more shifted by 24 would
// overflow an int. PNG, JPEG and MP3 headers store numbers high byte first, WAV low byte first.
uint32_t Be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t Be16(const unsigned char* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A file shorter than max is no failure: the read stops early, gcount tells how much arrived, and
// out shrinks to that. Only a file that cannot be opened gives false, so callers must check the
// size they got.
bool ReadPrefix(const std::string& path, std::vector<unsigned char>& out, size_t max) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(max);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(max));
    out.resize(static_cast<size_t>(in.gcount()));
    return true;
}

// Walks from marker to marker, jumping over each segment by its stored length, until a frame
// header gives the size. The stream must stand at the start of the file.
bool JpegSize(std::ifstream& in, int& width, int& height) {
    unsigned char b[2];
    in.read(reinterpret_cast<char*>(b), 2);
    if (!in || b[0] != 0xFF || b[1] != 0xD8) return false;
    while (in) {
        int c = in.get();
        if (c != 0xFF) continue;
        int marker;
        // Extra 0xFF bytes may pad the space before a marker, so the marker is the first byte that
        // differs. End of file also leaves this loop, as EOF is not 0xFF.
        do {
            marker = in.get();
        } while (marker == 0xFF);
        if (marker == EOF) return false;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
        unsigned char len[2];
        in.read(reinterpret_cast<char*>(len), 2);
        if (!in) return false;
        int length = Be16(len);
        // The length counts its own two bytes. A smaller value would make the seek below go
        // backwards and the walk might not end.
        if (length < 2) return false;
        // 0xC4, 0xC8 and 0xCC lie inside the range of frame headers but mark Huffman tables, a
        // reserved extension and arithmetic coding settings, which hold no size.
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // One byte of sample precision comes first, then the height, then the width.
            unsigned char f[5];
            in.read(reinterpret_cast<char*>(f), 5);
            if (!in) return false;
            height = Be16(f + 1);
            width = Be16(f + 3);
            return width > 0 && height > 0;
        }
        // The two length bytes are already read, so a segment of length 16 has 14 bytes left to
        // skip.
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}
}  // namespace

// The first 32 bytes are enough for a PNG, whose size has a fixed place. A JPEG's frame header may
// come after long metadata, so that file is opened again and walked. Use width and height only
// when the result is true, as a zero size is written before it is refused.
bool ReadImageSize(const std::string& path, int& width, int& height) {
    std::vector<unsigned char> head;
    if (!ReadPrefix(path, head, 32)) return false;
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (head.size() >= 24 && std::equal(kPng, kPng + 8, head.begin())) {
        // Eight signature bytes and a four-byte chunk length come before the chunk's type, hence
        // offset 12. The width follows at 16 and the height at 20.
        if (!std::equal(head.begin() + 12, head.begin() + 16, "IHDR")) return false;
        // A value of 0x80000000 or more turns negative in the cast and is refused by the check
        // below.
        width = static_cast<int>(Be32(head.data() + 16));
        height = static_cast<int>(Be32(head.data() + 20));
        return width > 0 && height > 0;
    }
    if (head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        std::ifstream in(path, std::ios::binary);
        return JpegSize(in, width, height);
    }
    return false;
}

// ---- HeadlessImageStore

HeadlessImageStore::HeadlessImageStore(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
    atlas_.Load(assetsDir_);
}

// The first look at a name settles it: a miss is cached like a hit, so a file that appears later
// is still reported as not found. A hit takes the next free id and adds one entry to both files_
// and regions_.
ImageInfo HeadlessImageStore::Find(const std::string& file) {
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    ImageInfo info;
    int w = 0, h = 0;
    if (ReadImageSize(assetsDir_ + "/" + file, w, h)) {
        info.found = true;
        info.texture = static_cast<int>(files_.size());
        info.naturalWidth = static_cast<float>(w);
        info.naturalHeight = static_cast<float>(h);
        files_.push_back(file);
        TextureRegion r;
        // An image outside the atlas is a page of its own, numbered by its texture id.
        r.page = info.texture;
        // The length test keeps the subtraction from wrapping round on very short names. Only the
        // lower-case ending .jpg counts as opaque.
        r.opaque = file.size() > 4 && file.substr(file.size() - 4) == ".jpg";  // JPEGs have no alpha
        // Pages get ids past every image's, counted down from the top of the int range.
        if (const AtlasPlace* place = atlas_.Find(file)) {
            // The window puts the rigs of every kind in use on one shared page.
            const bool rig = file.rfind("EnemyGraphics/", 0) == 0;
            auto [page, added] = pages_.try_emplace(rig ? std::string("(shared rig page)") : place->page, 0);
            // The new entry is already in the map when its size is taken, so the first page gets
            // 1073741823 and the second 1073741822.
            if (added) page->second = (1 << 30) - static_cast<int>(pages_.size());
            r.page = page->second;
            r.left = static_cast<float>(place->left);
            r.top = static_cast<float>(place->top);
            r.right = static_cast<float>(place->left + place->w);
            r.bottom = static_cast<float>(place->top + place->h);
            r.fullW = static_cast<float>(place->fullW);
            r.fullH = static_cast<float>(place->fullH);
            // The mesh is borrowed, not copied, so the region's pointer lasts no longer than the
            // place's own storage.
            r.mesh = place->mesh.empty() ? nullptr : place->mesh.data();
            r.meshCount = static_cast<int>(place->mesh.size());
        }
        regions_.push_back(r);
    }
    cache_.emplace(file, info);
    return info;
}

// The file is tried once for each texture. A failed try leaves an entry without a width, which
// gives null from then on without touching the disk. Map entries do not move, so a pointer handed
// out stays good while others are added.
const AlphaMap* HeadlessImageStore::Alpha(int texture) {
    if (texture < 0 || texture >= static_cast<int>(files_.size())) return nullptr;
    auto [it, added] = alpha_.try_emplace(texture);
    AlphaMap& map = it->second;
    if (added) {
        const std::string& file = files_[static_cast<size_t>(texture)];
        // The picture's ending is swapped, so masks/a.png is looked for as atlases/masks/a.pgm.
        std::ifstream in(assetsDir_ + "/atlases/" + file.substr(0, file.rfind('.')) + ".pgm",
                         std::ios::binary);
        std::string magic;
        int w = 0, h = 0, max = 0;
        // A maximum of 255 means one byte for each pixel, which the read below relies on. The
        // limit on both sides keeps the buffer to 16 MiB at most.
        if (in >> magic >> w >> h >> max && magic == "P5" && max == 255 && w > 0 && h > 0 && w <= 4096 &&
            h <= 4096) {
            // A single whitespace byte separates the header from the pixels. Left in the stream,
            // it would shift the whole picture by one pixel.
            in.get();
            map.alpha.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            if (in.read(reinterpret_cast<char*>(map.alpha.data()),
                        static_cast<std::streamsize>(map.alpha.size()))) {
                // The size is set only after a full read, so a truncated file counts as having no
                // map.
                map.width = w;
                map.height = h;
                map.Summarise();
            } else {
                map.alpha.clear();
            }
        }
    }
    return map.width > 0 ? &map : nullptr;
}

TextureRegion HeadlessImageStore::Region(int texture) {
    if (texture < 0 || texture >= static_cast<int>(regions_.size())) return TextureRegion{};
    return regions_[static_cast<size_t>(texture)];
}

std::string HeadlessImageStore::FileOf(int texture) const {
    if (texture < 0 || texture >= static_cast<int>(files_.size())) return {};
    return files_[static_cast<size_t>(texture)];
}

// ---- HeadlessText

namespace {
// Advance of one character in thousandths of the point size.
int Advance(unsigned char c, bool bold) {
    // Single letters are tested before the ranges at the end, so W gives 833 and not the 667 of an
    // ordinary capital.
    if (c == ' ') return 278;
    if (c >= '0' && c <= '9') return 556;
    if (c == 'i' || c == 'l' || c == 'j') return bold ? 278 : 222;
    if (c == 'f' || c == 't' || c == 'I') return bold ? 333 : 278;
    if (c == 'r') return bold ? 389 : 333;
    if (c == 'm' || c == 'M' || c == 'W') return bold ? 889 : 833;
    if (c == 'w') return bold ? 778 : 722;
    if (c == '.' || c == ',' || c == ':' || c == ';' || c == '!' || c == '\'' || c == '|')
        return bold ? 333 : 278;
    if (c == '-' || c == '(' || c == ')') return 333;
    if (c >= 'A' && c <= 'Z') return bold ? 722 : 667;
    if (c >= 'a' && c <= 'z') return bold ? 611 : 556;
    // Signs without a line of their own end here, as do the lead bytes of characters beyond ASCII.
    return bold ? 611 : 556;
}
}  // namespace

// Adds up the advances in whole thousandths and scales once at the end. "Hi" in a regular face at
// size 20 is 667 + 222 = 889, so 17.78 wide and 23 high. The text is taken as one line: a line
// break counts as one more character.
void HeadlessText::Measure(const std::string& text, const std::string& face, float size, float& width,
                           float& height) const {
    bool bold = face.find("Bold") != std::string::npos;
    long total = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte of a UTF-8 sequence
        total += Advance(c, bold);
    }
    width = static_cast<float>(total) * size / 1000.0f;
    height = size * 1.15f;
}

// ---- HeadlessAudio

namespace {
// Steps through the RIFF chunks until the sample data and divides its stored size by the byte
// rate: 88200 bytes at 176400 bytes a second last 500 ms. The format chunk must come before the
// data. -1 means no length was found, and Load then tries MP3.
double WavLengthMs(const std::vector<unsigned char>& d) {
    if (d.size() < 12 || !std::equal(d.begin(), d.begin() + 4, "RIFF") ||
        !std::equal(d.begin() + 8, d.begin() + 12, "WAVE"))
        return -1;
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= d.size()) {
        uint32_t size = Le32(d.data() + pos + 4);
        if (std::equal(d.begin() + static_cast<long>(pos), d.begin() + static_cast<long>(pos) + 4, "fmt ") &&
            pos + 20 <= d.size()) {
            // The byte rate lies 8 bytes into the format chunk's body, after format, channel count
            // and sample rate, so 16 from the chunk's start.
            byteRate = Le32(d.data() + pos + 16);
        } else if (std::equal(d.begin() + static_cast<long>(pos), d.begin() + static_cast<long>(pos) + 4,
                              "data")) {
            if (byteRate == 0) return -1;
            return static_cast<double>(size) * 1000.0 / byteRate;
        }
        pos += 8 + size + (size & 1);
    }
    return -1;
}

// Takes the first plausible layer III frame header and works from it alone: an exact frame count
// if the frame carries one, otherwise the remaining bytes at that frame's bitrate. Gives -1 when
// no such header is found.
double Mp3LengthMs(const std::vector<unsigned char>& d) {
    size_t pos = 0;
    if (d.size() >= 10 && std::equal(d.begin(), d.begin() + 3, "ID3")) {
        // The tag size uses seven bits of each byte. Bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so
        // the search starts at 267.
        size_t tag = (size_t(d[6] & 0x7F) << 21) | (size_t(d[7] & 0x7F) << 14) | (size_t(d[8] & 0x7F) << 7) |
                     size_t(d[9] & 0x7F);
        pos = 10 + tag;
    }
    for (; pos + 4 <= d.size(); ++pos) {
        // A frame starts with eleven set bits. Other data can contain them too, so the fields
        // below must also make sense before the match is accepted.
        if (d[pos] != 0xFF || (d[pos + 1] & 0xE0) != 0xE0) continue;
        int version = (d[pos + 1] >> 3) & 3;  // 3: MPEG1, 2: MPEG2, 0: MPEG2.5
        int layer = (d[pos + 1] >> 1) & 3;    // 1: layer III
        int bitrateIndex = d[pos + 2] >> 4;
        int rateIndex = (d[pos + 2] >> 2) & 3;
        // Refusing these values also keeps the table lookups in range: the bitrate tables have 15
        // entries and kHz has three.
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) continue;
        static const int kRate1[15] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
        static const int kRate2[15] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
        static const int kHz[3] = {44100, 48000, 32000};
        int kbps = version == 3 ? kRate1[bitrateIndex] : kRate2[bitrateIndex];
        // MPEG2 halves the rates and MPEG2.5 quarters them: index 0 means 44100, 22050 or 11025
        // Hz.
        int hz = kHz[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
        int samplesPerFrame = version == 3 ? 1152 : 576;
        // A Xing/Info header in the first frame gives the exact frame count.
        size_t end = std::min(d.size(), pos + 200);
        // The header's distance from the frame start depends on version and channel mode, so it is
        // searched for. The bound keeps its name, flags and count inside the data.
        for (size_t q = pos + 4; q + 12 <= end; ++q) {
            if ((std::equal(d.begin() + static_cast<long>(q), d.begin() + static_cast<long>(q) + 4, "Xing") ||
                 std::equal(d.begin() + static_cast<long>(q), d.begin() + static_cast<long>(q) + 4,
                            "Info")) &&
                (Be32(d.data() + q + 4) & 1)) {
                // The lowest flag bit, tested above, says that the count is present. 1000 frames
                // of 1152 samples at 44100 Hz last about 26122 ms.
                uint32_t frames = Be32(d.data() + q + 8);
                return static_cast<double>(frames) * samplesPerFrame * 1000.0 / hz;
            }
        }
        return static_cast<double>(d.size() - pos) * 8.0 / kbps;  // kbit/s: bits / kbps = ms
    }
    return -1;
}
}  // namespace

// At least four channels exist whatever the caller asks for, because Play looks at channel 3
// without a null check.
HeadlessAudio::HeadlessAudio(std::string assetsDir, Console* console, int channels)
    : assetsDir_(std::move(assetsDir)),
      console_(console),
      channels_(static_cast<size_t>(std::max(channels, 4))) {
    // Room enough up front that playing allocates nothing.
    played_.reserve(kRecordLimit);
    allPlayed_.reserve(kRecordLimit);
    // Names that fit this room are copied into a channel without growing its string.
    for (Channel& ch : channels_) ch.file.reserve(kFileReserve);
}

// A handle is an index into clips_, which never shrinks, so handles stay valid as indexes for
// good. Loading one file twice gives two handles. A missing file gives -1.
Audio::Handle HeadlessAudio::Load(const std::string& file, bool stream) {
    Clip clip;
    clip.file = file;
    clip.stream = stream;
    clip.loaded = true;
    if (!assetsDir_.empty()) {
        std::ifstream in(assetsDir_ + "/" + file, std::ios::binary);
        if (!in) {
            if (std::find(missingLogged_.begin(), missingLogged_.end(), file) == missingLogged_.end()) {
                missingLogged_.push_back(file);
                if (console_ != nullptr) console_->Log("Missing sound: " + file);
            }
            return -1;
        }
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        double ms = WavLengthMs(data);
        if (ms < 0) ms = Mp3LengthMs(data);
        // A file whose length cannot be worked out keeps the clip's default of 1000 ms.
        if (ms > 0) clip.lengthMs = ms;
    }
    clips_.push_back(std::move(clip));
    return static_cast<Handle>(clips_.size() - 1);
}

Audio::Handle HeadlessAudio::LoadSound(const std::string& file) { return Load(file, false); }
Audio::Handle HeadlessAudio::LoadStream(const std::string& file) { return Load(file, true); }

// Only the loaded flag is cleared. The entry stays, so other handles do not shift and the play
// records can still name the file.
void HeadlessAudio::Dispose(Handle handle) {
    if (handle < 0 || handle >= static_cast<Handle>(clips_.size())) return;
    Clip& clip = clips_[static_cast<size_t>(handle)];
    if (!clip.loaded) return;
    clip.loaded = false;
    // A disposed sound stops wherever it plays, as the real mixer does.
    for (auto& ch : channels_) {
        // Channels remember a file name, not a handle, so playing copies started through another
        // handle to the same file stop too.
        if (ch.active && ch.file == clip.file) ch.active = ch.paused = false;
    }
}

// Channel 0 asks for a free one: 4 and upwards first, then 3, never 1 or 2. A channel given by
// number is taken over even if it is playing. The result is the channel used, or 0 when nothing
// started. The channel's volume is left as it was.
int HeadlessAudio::Play(Handle handle, int channel, int loops) {
    if (handle < 0 || handle >= static_cast<Handle>(clips_.size()) ||
        !clips_[static_cast<size_t>(handle)].loaded)
        return 0;
    const Clip& clip = clips_[static_cast<size_t>(handle)];
    if (channel == 0) {
        for (int c = 4; c <= ChannelCount(); ++c) {
            if (!At(c)->active) {
                channel = c;
                break;
            }
        }
        // The motor's channel, while no motor runs, is the last free one.
        if (channel == 0 && !At(3)->active) channel = 3;
        if (channel == 0) return 0;
    }
    Channel* ch = At(channel);
    if (!ch) return 0;
    ch->file = clip.file;
    ch->active = true;
    ch->paused = false;
    ch->loops = loops;
    ch->lengthMs = clip.lengthMs;
    ch->playedMs = 0;
    Record(allPlayed_, handle);
    // Channels 1 and 2 go into the full record only, so TakePlayed does not report them.
    if (channel > 2) Record(played_, handle);
    ++plays_;
    return channel;
}

// At 4096 entries the oldest 2048 go before the new one is added, so the vector never outgrows the
// room reserved for it.
void HeadlessAudio::Record(std::vector<Handle>& record, Handle file) {
    // A long run (a soak, a script nobody dumps) would otherwise keep every file for ever: past the
    // limit the older half goes, so the newest entries are always there.
    if (record.size() >= kRecordLimit) record.erase(record.begin(), record.begin() + kRecordLimit / 2);
    record.push_back(file);
}

void HeadlessAudio::Stop(int channel) {
    if (Channel* ch = At(channel)) ch->active = ch->paused = false;
}

// A paused channel stays active, so Play does not pick it as free.
void HeadlessAudio::Pause(int channel) {
    if (Channel* ch = At(channel); ch && ch->active) ch->paused = true;
}

void HeadlessAudio::Resume(int channel) {
    if (Channel* ch = At(channel)) ch->paused = false;
}

void HeadlessAudio::SetVolume(int channel, float volume) {
    if (Channel* ch = At(channel)) ch->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool HeadlessAudio::IsActive(int channel) const {
    const Channel* ch = At(channel);
    return ch && ch->active;
}

bool HeadlessAudio::IsPaused(int channel) const {
    const Channel* ch = At(channel);
    return ch && ch->active && ch->paused;
}

// The name outlives the sound: after a stop or a natural end it is still the file started last.
std::string HeadlessAudio::FileOn(int channel) const {
    const Channel* ch = At(channel);
    return ch ? ch->file : std::string();
}

std::string HeadlessAudio::StateName(int channel) const {
    if (IsPaused(channel)) return "paused";
    if (IsActive(channel)) return "playing";
    return "stopped";
}

float HeadlessAudio::Volume(int channel) const {
    const Channel* ch = At(channel);
    return ch ? ch->volume : 0.0f;
}

int HeadlessAudio::Loops(int channel) const {
    const Channel* ch = At(channel);
    return ch ? ch->loops : 0;
}

// A clock that steps back adds no time, but lastMs_ follows it, so the next tick counts from the
// new value. Paused channels do not age.
void HeadlessAudio::OnTick(int64_t nowMs) {
    double dt = nowMs > lastMs_ ? static_cast<double>(nowMs - lastMs_) : 0.0;
    lastMs_ = nowMs;
    for (auto& ch : channels_) {
        if (!ch.active || ch.paused) continue;
        ch.playedMs += dt;
        // Loops counts repeats after the first pass, so a 500 ms clip with 2 loops ends at 1500
        // ms. A negative count plays until stopped.
        if (ch.loops >= 0 && ch.playedMs >= ch.lengthMs * (ch.loops + 1)) ch.active = false;
    }
}

std::vector<std::string> HeadlessAudio::TakePlayed() {
    std::vector<std::string> out;
    out.reserve(played_.size());
    for (Handle h : played_) out.push_back(clips_[static_cast<size_t>(h)].file);
    played_.clear();
    return out;
}

// The names are rebuilt only when plays_ has moved. Comparing sizes would not do, since a record
// that was halved can grow back to an earlier size. The returned list is rewritten by a later
// call.
const std::vector<std::string>& HeadlessAudio::AllPlayed() const {
    if (namedPlays_ != plays_) {
        allPlayedNames_.clear();
        for (Handle h : allPlayed_) allPlayedNames_.push_back(clips_[static_cast<size_t>(h)].file);
        namedPlays_ = plays_;
    }
    return allPlayedNames_;
}

// ---- HeadlessDevice

// A fixed default so runs that set nothing are repeatable: 2011-01-01 12:00:00 UTC.
HeadlessDevice::HeadlessDevice() : wallBase_(1293883200) {}

// Whole seconds only: 1500 ms after the base adds 1. A runtime clock behind the base adds nothing.
int64_t HeadlessDevice::WallSeconds() const {
    int64_t passed = nowMs_ - msAtBase_;
    return wallBase_ + (passed >= 0 ? passed / 1000 : 0);
}

void HeadlessDevice::SetWallSeconds(int64_t seconds) {
    wallBase_ = seconds;
    // Without this the time run before the call would be added to the new value.
    msAtBase_ = nowMs_;
}

// ---- CaptureConsole

void CaptureConsole::Log(std::string_view line) {
    // Echo and listener come before storing, so a listener that reads Lines does not find this
    // line there yet.
    if (echo_) std::cerr << line << '\n';
    if (listener_) listener_(line);
    // Room is made before the line goes in, so the list never grows past the limit.
    if (lines_.size() >= kLineLimit) {
        const size_t drop = lines_.size() / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(drop));
        // taken_ counts the kept lines already handed out, and must be read here before the next
        // line lowers it. With 2048 lines and 1000 taken, 1024 go, 24 of them unread, and taken_
        // becomes 0; with 1500 taken none is lost and taken_ becomes 476.
        droppedUntaken_ += drop > taken_ ? drop - taken_ : 0;
        taken_ = taken_ > drop ? taken_ - drop : 0;
    }
    lines_.emplace_back(line);
}

// The notice about dropped lines goes only into the result, not into the kept lines, and the count
// starts again at 0.
std::vector<std::string> CaptureConsole::TakeNew() {
    std::vector<std::string> out;
    if (droppedUntaken_ > 0)
        out.push_back("(" + std::to_string(droppedUntaken_) + " earlier console lines were dropped)");
    out.insert(out.end(), lines_.begin() + static_cast<long>(taken_), lines_.end());
    taken_ = lines_.size();
    droppedUntaken_ = 0;
    return out;
}

// ---- HeadlessBackend

HeadlessBackend::HeadlessBackend(std::string docsDir, std::string assetsDir)
    : images(assetsDir), audio(assetsDir, &console), files(std::move(docsDir)) {}

// The pointers lead into this object, so it must stay in place and outlive whatever uses the
// result.
Backend HeadlessBackend::Get() {
    Backend b;
    b.images = &images;
    b.text = &text;
    b.audio = &audio;
    b.files = &files;
    b.device = &device;
    b.console = &console;
    return b;
}

}  // namespace bm
