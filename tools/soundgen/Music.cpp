// The music loops: a small step sequencer over a handful of synthesised instruments, one
// arrangement per area and one for the menus. A battle loop runs at least a minute, in sections
// (the arrangement, a breakdown, a lift into another key, the arrangement again with the lead on
// top), so one battle does not hear the same bars over and over. The loop's end is rendered once
// before its start and then dropped, so note tails and reverb from the end already ring into the
// start: the file repeats without a seam.
#include <functional>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Sounds.h"

namespace soundgen {
namespace {

// Every instrument below turns its sample index into seconds with this, so envelope times and note
// lengths are all in seconds whatever kRate is.
double Time(int i) { return static_cast<double>(i) / kRate; }

// ---- instruments: each renders one note into a fresh mono buffer
// The body is felt on headphones; the beater's knock is what a phone speaker plays of it.
Mono Kick(double gain) {
    // The body's pitch drops from about 130 Hz (45 + 85) towards 45 Hz with a 0.03 s decay, while
    // its level fades more slowly over 0.16 s. That fall is heard as the thump.
    Mono m(Samples(0.35));
    Osc o, knock;
    // A fixed seed makes every kick identical, unlike the snare and hat, which take a seed from
    // the caller.
    Rng rng(5);
    Biquad beater = Biquad::BandPass(2800, 1.2);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        double v = SoftClip(o.Sine(45 + 85 * Decay(t, 0.03)) * Decay(t, 0.16) * 1.5);
        v += knock.Sine(320 * (1.0 + Decay(t, 0.01))) * Decay(t, 0.025) * 0.45;
        v += beater.Process(rng.Bipolar()) * Decay(t, 0.004) * 0.8;
        m[i] = static_cast<float>(v * gain);
    }
    return m;
}

// Band-passed noise gives the rattle and a shorter 185 Hz sine gives the drum's tone. Render
// passes a seed that depends on the step, so hits differ within a bar but a given step sounds the
// same on both passes.
Mono Snare(uint64_t seed, double gain) {
    Mono m(Samples(0.25));
    Rng rng(seed);
    Biquad band = Biquad::BandPass(2200, 0.6);
    Osc o;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        double v = band.Process(rng.Bipolar()) * Decay(t, 0.07) * 1.4 + o.Sine(185) * Decay(t, 0.04) * 0.6;
        m[i] = static_cast<float>(v * gain);
    }
    return m;
}

Mono Hat(uint64_t seed, double gain, double tau) {
    // The length follows the decay time, so the 0.02 s hat that Render asks for takes 0.12 s and
    // has all but faded when the buffer ends.
    Mono m(Samples(tau * 6));
    Rng rng(seed);
    Biquad hp = Biquad::HighPass(7000, 0.7);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<float>(hp.Process(rng.Bipolar()) * Decay(Time(static_cast<int>(i)), tau) * gain);
    return m;
}

Mono Bass(double hz, double len, double cutoff, double gain) {
    // The buffer outlasts the note by 0.08 s so that the envelope's 0.06 s release fits.
    // Lengthening the release without lengthening this would cut the note off with a click.
    Mono m(Samples(len + 0.08));
    Osc a, b;
    Svf f;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double env = Adsr(t, len, 0.004, 0.12, 0.6, 0.06);
        const double v = a.Saw(hz) * 0.6 + b.Pulse(hz * 2.0, 0.3) * 0.35;
        // The filter opens to 2.4 times the cutoff at the attack and settles to 0.8 times it: a
        // cutoff of 700 starts at 1680 Hz and closes towards 560 Hz.
        m[i] = static_cast<float>(f.Low(v, cutoff * (0.8 + 1.6 * Decay(t, 0.08)), 1.1) * env * gain);
    }
    return m;
}

// Each note is two saws detuned by 0.4 percent either way, which beat slowly against each other,
// plus a triangle an octave below. The sum is divided by the number of oscillators so that bigger
// chords are not louder; hz must therefore hold at least one note.
Mono Pad(const std::vector<double>& hz, double len, double cutoff, double gain) {
    Mono m(Samples(len + 1.2));
    std::vector<Osc> osc;
    // Three oscillators per note, stored side by side: note k owns entries 3k to 3k + 2. Each one
    // needs its own running state, so they live outside the sample loop, and each starts from a
    // different offset.
    for (size_t k = 0; k < hz.size() * 3; ++k) osc.emplace_back(0.13 * static_cast<double>(k));
    Svf f;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        double v = 0;
        for (size_t k = 0; k < hz.size(); ++k) {
            v += osc[3 * k].Saw(hz[k] * 0.996) + osc[3 * k + 1].Saw(hz[k] * 1.004) +
                 osc[3 * k + 2].Tri(hz[k] * 0.5);
        }
        v /= static_cast<double>(hz.size() * 3);
        m[i] = static_cast<float>(f.Low(v, cutoff, 0.8) * Adsr(t, len, 0.6, 0.4, 0.8, 1.1) * gain);
    }
    return m;
}

Mono Pluck(double hz, double tau, double width, double gain) {
    Mono m(Samples(tau * 6));
    Osc o;
    Svf f;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The filter closes from 3900 Hz towards 400 Hz twice as fast as the level fades, so the
        // note starts bright and ends mellow.
        m[i] = static_cast<float>(f.Low(o.Pulse(hz, width), 400 + 3500 * Decay(t, tau * 0.5), 1.0) *
                                  AttackDecay(t, 0.003, tau) * gain);
    }
    return m;
}

// The tune: a held, breathy lead in the voice range, with a slow vibrato once the note settles.
Mono Voice(double hz, double len, double gain) {
    Mono m(Samples(len + 0.25));
    Osc a(0.1), b(0.37), c(0.71), vib;
    Svf f;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The vibrato stays off for the first 0.15 s, fades in over the next 0.3 s and then swings
        // the pitch by 0.6 percent. The clamp to 0..1 keeps it from going negative early or
        // growing without limit on long notes.
        const double wobble = 1.0 + 0.006 * vib.Sine(5.2) * std::min(1.0, std::max(0.0, (t - 0.15) / 0.3));
        const double h = hz * wobble;
        const double v = a.Saw(h * 0.997) * 0.45 + b.Saw(h * 1.003) * 0.45 + c.Pulse(h * 0.5, 0.4) * 0.25;
        const double env = Adsr(t, len, 0.025, 0.2, 0.75, 0.2);
        // The envelope drives the filter as well as the level, so the tone brightens as the note
        // swells: at the 0.75 sustain the cutoff is 900 + 1500 * 0.75 = 2025 Hz.
        m[i] = static_cast<float>(f.Low(v, 900 + 1500 * env, 0.9) * env * gain);
    }
    return m;
}

Mono Bell(double hz, double tau, double gain) {
    Mono m(Samples(tau * 5));
    Osc a, b, c;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The overtones at 2.76 and 5.4 times the pitch are not whole multiples, which makes the
        // tone metallic. The higher ones die sooner, leaving an almost pure sine in the tail.
        double v = a.Sine(hz) + 0.45 * b.Sine(hz * 2.76) * Decay(t, tau * 0.4) +
                   0.25 * c.Sine(hz * 5.4) * Decay(t, tau * 0.2);
        m[i] = static_cast<float>(v * AttackDecay(t, 0.002, tau) * gain);
    }
    return m;
}

Mono Clank(uint64_t seed, double hz, double gain) {
    Mono m(Samples(0.5));
    Rng rng(seed);
    Osc a, b, c;
    Biquad hp = Biquad::HighPass(3000, 0.7);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // Unrelated partials again, but with much shorter decays than the bell, and a 0.01 s burst
        // of high-passed noise for the moment of contact.
        double v = a.Sine(hz) * Decay(t, 0.12) + b.Sine(hz * 2.41) * Decay(t, 0.08) * 0.6 +
                   c.Sine(hz * 3.93) * Decay(t, 0.05) * 0.4;
        v += hp.Process(rng.Bipolar()) * Decay(t, 0.01);
        m[i] = static_cast<float>(v * gain);
    }
    return m;
}

Mono Drip(double hz, double gain) {
    Mono m(Samples(0.18));
    Osc o;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        // The pitch rises instead of falling: a drip at 1000 Hz climbs towards 2800 Hz within a
        // few hundredths of a second, which gives the plop.
        m[i] = static_cast<float>(o.Sine(hz * (1.0 + 1.8 * (1.0 - Decay(t, 0.02)))) *
                                  AttackDecay(t, 0.001, 0.035) * gain);
    }
    return m;
}

// ---- the arrangement
struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
    // Mixes a mono note in at sample position at. The pan law keeps the power constant, since the
    // squares of both gains add up to gain squared: pan 0 gives each side about 0.707. Pan must
    // stay within -1..1, or one square root gets a negative argument.
    void Add(const Mono& m, long at, double gain, double pan) {
        const double gl = gain * std::sqrt(0.5 * (1.0 - pan)), gr = gain * std::sqrt(0.5 * (1.0 + pan));
        for (size_t i = 0; i < m.size(); ++i) {
            const long k = at + static_cast<long>(i);
            // Samples outside the buffer are dropped, so callers may place a note whose tail runs
            // past the end. Tails from the first pass land in the second; those past the end of
            // the second are cut.
            if (k < 0 || k >= static_cast<long>(l.size())) continue;
            l[k] += static_cast<float>(m[i] * gl);
            r[k] += static_cast<float>(m[i] * gr);
        }
    }
};

struct Song {
    double bpm = 100;
    int bars = 8;
    int root = 45;                 // MIDI note of the key's root
    std::vector<int> chords;       // scale degree offsets (semitones) per bar, minor flavour
    std::string kick, snare, hat;  // 16 steps per bar; 'x' hit, '.' rest
    std::string bassline;          // 16 steps: digit = semitone above the chord root, '.' rest
    std::string melody;            // 16 steps per bar over two bars (32): letters a..g offsets via table
    std::string voice;             // the held tune, whole bars: a letter starts a note, '-' holds it
    int melodyUp = 24;             // semitones above the root for the lead
    double voiceGain = 0.32;
    double bassCutoff = 700;
    double padCutoff = 1400;
    double padGain = 0.5;
    double room = 0.8, damp = 0.4, wet = 0.25;
    std::function<void(Stereo&, long loopStart, size_t loopLen, uint64_t seed)> ambience;
    enum class Lead { Pluck, Bell, None } lead = Lead::Pluck;
    bool clanks = false;
    double minSeconds = 0;  // sections are added until the loop lasts at least this long
};

// How a section changes the arrangement.
enum class Section { Main, Breakdown, Lift, Reprise };

Section SectionAt(int index) {
    static constexpr Section kOrder[] = {Section::Main, Section::Breakdown, Section::Lift, Section::Reprise};
    return kOrder[index % 4];
}

// Turns a pattern letter into semitones: 'e' gives 7 and 'C' gives 3 + 12 = 15, while 'h' and 'A'
// both give 12. Any other character, such as '.' or '-', gives -100, which callers take to mean
// that no note starts here.
int MelodyStep(char c) {
    // Natural minor scale degrees a..h above the root, upper-case one octave higher.
    static const int kScale[] = {0, 2, 3, 5, 7, 8, 10, 12};
    if (c >= 'a' && c <= 'h') return kScale[c - 'a'];
    if (c >= 'A' && c <= 'H') return kScale[c - 'A'] + 12;
    return -100;
}

Clip Render(const Song& s, uint64_t seed) {
    const double stepSec = 60.0 / s.bpm / 4.0;
    const int sectionSteps = s.bars * 16;
    int sections = 1;
    while (sections * sectionSteps * stepSec < s.minSeconds) ++sections;
    const int steps = sections * sectionSteps;
    const size_t loopLen = static_cast<size_t>(std::lround(steps * stepSec * kRate));
    // Pass one, the warm-up, plays only the loop's last seconds: the longest note and the reverb's
    // tail are over well within them.
    const double warmSec = std::min(8.0, steps * stepSec);
    Stereo mix(loopLen * 2);
    for (int pass = 0; pass < 2; ++pass) {
        const long base = static_cast<long>(pass * loopLen);
        for (int st = 0; st < steps; ++st) {
            const long at = base + std::lround(st * stepSec * kRate);
            if (pass == 0 && at < static_cast<long>(loopLen) - Samples(warmSec)) continue;
            // Chance drawn per step, so the warm-up plays the loop's end exactly as the loop does.
            Rng rng(seed * 7919 + static_cast<uint64_t>(st));
            const Section section = SectionAt(st / sectionSteps);
            const int bar = (st % sectionSteps) / 16, k = st % 16;
            const bool drums = section != Section::Breakdown;
            // The lift moves up a fourth; the breakdown walks the chords from the other half.
            const int key = section == Section::Lift ? 5 : 0;
            const int chordBar = section == Section::Breakdown ? bar + s.bars / 2 : bar;
            const int chord =
                s.root + key +
                (s.chords.empty() ? 0 : s.chords[static_cast<size_t>(chordBar) % s.chords.size()]);
            if (!s.kick.empty() && (drums ? s.kick[k] == 'x' : k == 0 && bar % 2 == 0))
                mix.Add(Kick(0.75), at, 1.0, 0.0);
            if (drums && !s.snare.empty() && s.snare[k] == 'x') mix.Add(Snare(seed + st, 0.55), at, 1.0, 0.1);
            if (!s.hat.empty() && s.hat[k] != '.' && (drums || k % 4 == 2))
                mix.Add(Hat(seed * 3 + st, s.hat[k] == 'X' ? 0.3 : 0.16, 0.02), at, 1.0, -0.3);
            if (!s.bassline.empty() && s.bassline[k] >= '0' && s.bassline[k] <= '9' && (drums || k == 0)) {
                const double hz = MidiHz(chord - 12 + (s.bassline[k] - '0'));
                mix.Add(Bass(hz, drums ? stepSec * 1.6 : stepSec * 12, s.bassCutoff, 0.45), at, 1.0, 0.0);
            }
            if (k == 0) {
                // Minor triad over the bar's root.
                mix.Add(Pad({MidiHz(chord + 12), MidiHz(chord + 15), MidiHz(chord + 19)}, stepSec * 15,
                            s.padCutoff, s.padGain * (section == Section::Breakdown ? 1.3 : 1.0)),
                        at, 1.0, 0.0);
            }
            if (!s.melody.empty() && s.lead != Song::Lead::None) {
                const char c = s.melody[st % s.melody.size()];
                const int off = MelodyStep(c);
                if (off > -100) {
                    // The reprise puts the lead an octave up, over the tune.
                    const int up = section == Section::Reprise ? 12 : 0;
                    const double hz = MidiHz(s.root + key + s.melodyUp + off + up);
                    const double pan = rng.Range(-0.4, 0.4);
                    if (s.lead == Song::Lead::Bell)
                        mix.Add(Bell(hz, 0.7, 0.28), at, 1.0, pan);
                    else
                        mix.Add(Pluck(hz, 0.22, 0.3, up ? 0.24 : 0.3), at, 1.0, pan);
                }
            }
            if (!s.voice.empty() && section != Section::Reprise) {
                const size_t at0 = static_cast<size_t>(st) % s.voice.size();
                const int off = MelodyStep(s.voice[at0]);
                if (off > -100) {
                    size_t held = 1;
                    while (held < s.voice.size() && s.voice[(at0 + held) % s.voice.size()] == '-') ++held;
                    mix.Add(Voice(MidiHz(s.root + key + s.melodyUp + off), held * stepSec, s.voiceGain), at,
                            1.0, 0.1);
                }
            }
            if (drums && s.clanks && (k == 6 || k == 14) && rng.Uniform() < 0.7)
                mix.Add(Clank(seed + 91 * st, rng.Range(300, 700), 0.25), at, 1.0, rng.Range(-0.7, 0.7));
        }
        if (s.ambience) s.ambience(mix, base, loopLen, seed + 17 * pass);
    }
    // Reverb over both passes, then keep the second.
    Reverb verb(s.room, s.damp);
    Clip c;
    c.channels = 2;
    c.loop = true;
    c.kbps = 128;
    c.pcm.resize(loopLen * 2);
    double peak = 0;
    std::vector<double> outL(loopLen * 2), outR(loopLen * 2);
    // The low end is trimmed so the bass and kick leave room for the tune: the rumble a phone
    // cannot play would otherwise set the level of the whole mix.
    Biquad subL = Biquad::HighPass(32, 0.7), subR = Biquad::HighPass(32, 0.7);
    Biquad lowL = Biquad::Peak(70, 0.8, -5), lowR = Biquad::Peak(70, 0.8, -5);
    Biquad midL = Biquad::Peak(1200, 0.7, 2.5), midR = Biquad::Peak(1200, 0.7, 2.5);
    const size_t warmFrom = loopLen - static_cast<size_t>(Samples(warmSec));
    for (size_t i = warmFrom; i < loopLen * 2; ++i) {
        double wl, wr;
        verb.Process(mix.l[i], mix.r[i], wl, wr);
        outL[i] = midL.Process(lowL.Process(subL.Process(mix.l[i] + wl * s.wet * 4.0)));
        outR[i] = midR.Process(lowR.Process(subR.Process(mix.r[i] + wr * s.wet * 4.0)));
    }
    for (size_t i = loopLen; i < loopLen * 2; ++i)
        peak = std::max({peak, std::abs(outL[i]), std::abs(outR[i])});
    const double g = peak > 0 ? 0.8 / peak : 1.0;
    for (size_t i = 0; i < loopLen; ++i) {
        c.pcm[2 * i] = static_cast<float>(outL[loopLen + i] * g);
        c.pcm[2 * i + 1] = static_cast<float>(outR[loopLen + i] * g);
    }
    return c;
}

// ---- ambiences
void Wind(Stereo& mix, long start, size_t len, uint64_t seed, double gain) {
    PinkNoise n(seed);
    Svf f;
    Osc lfo(0.3);
    Mono m(len);
    // The sweep runs a whole number of cycles over the loop so both passes line up.
    const double cycles = 3.0 / (static_cast<double>(len) / kRate);
    for (size_t i = 0; i < len; ++i)
        m[i] = static_cast<float>(f.Band(n.Next(), 500 + 350 * lfo.Sine(cycles), 1.5) * gain);
    mix.Add(m, start, 1.0, 0.0);
}

void Drips(Stereo& mix, long start, size_t len, uint64_t seed) {
    Rng rng(seed / 17);  // same drips on both passes
    // The last drip starts at least 0.2 s before the end, so its 0.18 s fit inside the pass.
    for (double t = 0.3; t < static_cast<double>(len) / kRate - 0.2; t += rng.Range(0.4, 1.3)) {
        mix.Add(Drip(rng.Range(900, 1600), 0.35), start + Samples(t), 1.0, rng.Range(-0.8, 0.8));
    }
}

void Crickets(Stereo& mix, long start, size_t len, uint64_t seed) {
    Rng rng(seed / 17);
    Osc o;
    Mono m(len);
    for (size_t i = 0; i < len; ++i) {
        const double t = Time(static_cast<int>(i));
        // The eighth power narrows each positive half of the 2.5 Hz sine to a short swell, one
        // every 0.4 s with silence between. The 38 Hz switch between full and one fifth level adds
        // the rasp.
        const double chirp = std::pow(std::max(0.0, std::sin(kTwoPi * 2.5 * t)), 8.0) *
                             (std::sin(kTwoPi * 38 * t) > 0 ? 1.0 : 0.2);
        m[i] = static_cast<float>(o.Sine(4300) * chirp * 0.05);
    }
    mix.Add(m, start, 1.0, rng.Range(-0.5, 0.5));
}

Song MakeSong(const std::string& name) {
    Song s;
    if (name == "MainMenu") {
        // Slow and brooding: pads, a sparse bell motif and a heartbeat kick.
        s.bpm = 76;
        s.bars = 8;
        s.voice =
            "e-------d---c---"
            "e-----------a---"
            "c-------f-------"
            "c---d---c-------"
            "d-------f---e---"
            "d-----------a---"
            "b-------e-------"
            "g-----f---e-----";
        s.root = 45;
        s.chords = {0, 0, -4, -4, -7, -7, -5, -5};
        s.kick = "x..x............";
        s.bassline = "0.......0.......";
        s.melody = "e...d...c.......e...d...b.......";
        s.lead = Song::Lead::Bell;
        s.padCutoff = 1100;
        s.padGain = 0.7;
        s.wet = 0.35;
        s.room = 0.88;
    } else if (name == "Level1") {
        // Downtown: driving and tense, a muted bass pulse under plucked stabs.
        s.bpm = 112;
        s.bars = 8;
        s.voice =
            "e-------g---e---"
            "d-------c-------"
            "g-------c---d---"
            "c---------------"
            "d-------f---d---"
            "c-----b---a-----"
            "c-------f-------"
            "b-------g---b---";
        s.root = 40;
        s.chords = {0, 0, 3, 3, -2, -2, -4, -5};
        s.kick = "x.......x.x.....";
        s.snare = "....x.......x...";
        s.hat = "x.x.X.x.x.x.X.x.";
        s.bassline = "0.00.00.0.00.03.";
        s.melody = "a..c..e.d..c....a..c..e.g..e....";
        s.padGain = 0.35;
    } else if (name == "Level2") {
        // Sewer: slow, wet and echoing; drips instead of hats.
        s.bpm = 84;
        s.bars = 8;
        s.voice =
            "a-------c-------"
            "e---------------"
            "f-------d-------"
            "f---e---d-------"
            "a-------c---e---"
            "f-------e-------"
            "g-------d-------"
            "f-----------e---";
        s.root = 38;
        s.chords = {0, 0, 1, 1, 0, 0, -2, 1};
        s.kick = "x.........x.....";
        s.bassline = "0...........0...";
        s.melody = "a.......b...........a.......f...";
        s.lead = Song::Lead::Bell;
        s.padCutoff = 800;
        s.padGain = 0.7;
        s.wet = 0.45;
        s.room = 0.92;
        s.damp = 0.2;
        s.ambience = [](Stereo& m, long st, size_t len, uint64_t seed) { Drips(m, st, len, seed); };
    } else if (name == "Level3") {
        // Rooftop: fast and airy, wind over busy hats.
        s.bpm = 128;
        s.bars = 8;
        s.voice =
            "a-------e-------"
            "d-------c---b---"
            "c-------f-------"
            "c---------------"
            "c-------g-------"
            "g---f---c-------"
            "g-------d-------"
            "d-------g-------";
        s.root = 42;
        s.chords = {0, 0, -4, -4, 3, 3, -2, -2};
        s.kick = "x...x...x...x...";
        s.snare = "....x.......x..x";
        s.hat = "xXxXxXxXxXxXxXxX";
        s.bassline = "0.0.0.0.0.0.3.5.";
        s.melody = "e.e.d.e.g...e...c.c.b.c.d...b...";
        s.padGain = 0.3;
        s.wet = 0.2;
        s.ambience = [](Stereo& m, long st, size_t len, uint64_t seed) { Wind(m, st, len, seed, 0.25); };
    } else if (name == "Level4") {
        // Junkyard: clanking scrap percussion and a gritty bass.
        s.bpm = 100;
        s.bars = 8;
        s.voice =
            "e-------c-------"
            "d---c---a-------"
            "d-------f-------"
            "h-------f---d---"
            "c-------g-------"
            "g---f---c-------"
            "e-------c-------"
            "d-------g---d---";
        s.root = 36;
        s.chords = {0, 0, 5, 5, 3, 3, 0, -2};
        s.kick = "x.....x...x.....";
        s.snare = "....x.......x...";
        s.hat = "..x...x...x...x.";
        s.bassline = "0..0..0.3..3..5.";
        s.melody = "a..a..c.a..e.d..a..a..c.g..e.d.c";
        s.clanks = true;
        s.bassCutoff = 1100;
        s.padGain = 0.35;
    } else if (name == "Level5") {
        // Warehouse: heavy and mechanical, four on the floor in a big room.
        s.bpm = 96;
        s.bars = 8;
        s.voice =
            "a-------c-------"
            "e-------d---c---"
            "a-------c---e---"
            "g-------e-------"
            "f-------c-------"
            "f---e---c-------"
            "g-------d-------"
            "d-------g-------";
        s.root = 37;
        s.chords = {0, 0, 0, 0, -4, -4, -2, -2};
        s.kick = "x...x...x...x...";
        s.snare = "........x.......";
        s.hat = "..X...X...X...X.";
        s.bassline = "0.0.0.0.0.0.0.0.";
        s.melody = "a.a.c.a.e...d.c.a.a.c.a.g...e...";
        s.lead = Song::Lead::Pluck;
        s.bassCutoff = 500;
        s.padGain = 0.45;
        s.wet = 0.4;
        s.room = 0.9;
    } else {
        // Forest (and the hidden sixth area): eerie pads, crickets and a lone bell.
        s.bpm = 70;
        s.bars = 8;
        if (name == "Level6")
            s.voice =
                "e-------------d-"
                "c---------------"
                "b-------a-------"
                "a---------------"
                "e-------f---e---"
                "c-------a-------"
                "b-------g-------"
                "e---------------";
        s.root = 44;
        s.chords = {0, 0, -1, -1, 0, 0, -5, -5};
        s.kick = name == "Level6" ? "x.......x......." : "";
        s.bassline = "0...............";
        s.melody = name == "Level6" ? "a...C...b...E..." : "e...............d...............";
        s.lead = Song::Lead::Bell;
        s.padCutoff = 900;
        s.padGain = 0.8;
        s.wet = 0.4;
        s.room = 0.9;
        s.ambience = [](Stereo& m, long st, size_t len, uint64_t seed) {
            Crickets(m, st, len, seed);
            Wind(m, st, len, seed, 0.08);
        };
    }
    // A battle lasts minutes: its loop runs at least one.
    if (name != "MainMenu") s.minSeconds = 60;
    return s;
}

}  // namespace

// The seed is computed from the name alone, so a piece comes out the same on every run while
// different names get different noise and pans.
Clip MakeMusic(const std::string& name) {
    uint64_t seed = 1469598103934665603ull;
    // The cast keeps a char above 127 from being sign-extended where char is signed, which would
    // change the seed between platforms. The multiplication wraps around, as unsigned arithmetic
    // allows.
    for (char c : name) seed = (seed ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return Render(MakeSong(name), seed);
}

}  // namespace soundgen
