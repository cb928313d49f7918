// The one-shot effects: every sound is built from noise, oscillators and envelopes, seeded per file.
#include "Dsp.h"
#include "Sounds.h"

namespace soundgen {
namespace {

double Time(int i) { return static_cast<double>(i) / kRate; }

// A struck metal object: inharmonic partials with their own decays, plus a noisy strike.
Mono MetalStrike(uint64_t seed, double base, const std::vector<double>& ratios, double length, double tau,
                 double noise) {
    Mono m(Samples(length));
    Rng rng(seed);
    std::vector<Osc> partials;
    for (size_t k = 0; k < ratios.size(); ++k) partials.emplace_back(rng.Uniform());
    Biquad strike = Biquad::HighPass(2500, 0.7);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        double v = 0;
        for (size_t k = 0; k < ratios.size(); ++k) {
            const double hz = base * ratios[k];
            v += partials[k].Sine(hz) * Decay(t, tau / (1.0 + 0.6 * k)) / (1.0 + 0.5 * k);
        }
        v += strike.Process(rng.Bipolar()) * noise * Decay(t, 0.012);
        m[i] = static_cast<float>(v);
    }
    return m;
}

// A body blow: a falling low thump and a short burst of dull noise.
Mono Thump(uint64_t seed, double fromHz, double toHz, double length, double noiseGain) {
    Mono m(Samples(length));
    Rng rng(seed);
    Osc body;
    Biquad dull = Biquad::LowPass(900, 0.8);
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double hz = toHz + (fromHz - toHz) * Decay(t, 0.04);
        double v = body.Sine(hz) * AttackDecay(t, 0.002, 0.09);
        v += dull.Process(rng.Bipolar()) * noiseGain * AttackDecay(t, 0.001, 0.035);
        m[i] = static_cast<float>(SoftClip(v * 1.6));
    }
    return m;
}

// A blade through the air: band-passed noise whose centre sweeps, louder in the middle.
Mono Swish(uint64_t seed, double length, double fromHz, double toHz, double q) {
    Mono m(Samples(length));
    PinkNoise noise(seed);
    Rng rng(seed + 7);
    Svf band;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double x = t / length;
        const double hz = fromHz * std::pow(toHz / fromHz, x);
        double v = band.Band(noise.Next() * 0.7 + rng.Bipolar() * 0.3, hz, q);
        m[i] = static_cast<float>(v * Bump(t, length, 0.35));
    }
    return m;
}

// A gunshot: a crack of bright noise, a noisy blast whose brightness falls away, a low boom and
// a slap back off the buildings.
struct Shot {
    double length;
    double crack, crackTau;    // the muzzle report, high-passed
    double blastTau, blastHz;  // the roar: low-passed noise, cutoff falling from blastHz
    double floorHz;            // where the roar's cutoff settles
    double boomHz, boom, boomTau;
    double echoAt, echo;
};

Mono Gunshot(uint64_t seed, const Shot& s) {
    Mono m(Samples(s.length));
    Rng rng(seed);
    Osc boom;
    Biquad bright = Biquad::HighPass(2000, 0.7);
    Svf body;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double white = rng.Bipolar();
        double v = bright.Process(white) * s.crack * AttackDecay(t, 0.0002, s.crackTau);
        v += body.Low(white, s.floorHz + s.blastHz * Decay(t, s.blastTau * 0.4), 0.8) *
             AttackDecay(t, 0.0008, s.blastTau);
        v += boom.Sine(s.boomHz * (1.0 + 1.5 * Decay(t, 0.015))) * AttackDecay(t, 0.001, s.boomTau) * s.boom;
        m[i] = static_cast<float>(SoftClip(v * 2.2));
    }
    // The slap back: the report again, later, softer and duller.
    Mono echo(m.size(), 0.0f);
    OnePole dull;
    const size_t delay = static_cast<size_t>(Samples(s.echoAt));
    for (size_t i = delay; i < m.size(); ++i)
        echo[i] = static_cast<float>(dull.Low(m[i - delay], 1800) * s.echo);
    for (size_t i = 0; i < m.size(); ++i) m[i] += echo[i];
    return m;
}

// Two-stroke engine: a pulse at the firing rate through a resonant muffler band, with a buzzing
// saw for the chain and jitter per stroke. `sputter` lets the revs fall and strokes misfire.
Mono Engine(uint64_t seed, double length, double rpmHz, double wobble, double bandHz, bool sputter) {
    Mono m(Samples(length));
    Rng rng(seed);
    Osc firing, lfo;
    Svf tone, rasp;
    Biquad hiss = Biquad::BandPass(4200, 0.8);
    double jitter = 1.0;
    double stroke = 1.0;  // this stroke's strength; a misfire is nearly silent
    double lastPhase = 0;
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        double hz = rpmHz * (1.0 + wobble * lfo.Sine(5.3)) * jitter;
        double alive = 1.0;
        if (sputter) {
            hz *= 0.55 + 0.45 * Decay(t, length * 0.5);
            alive = Decay(t, length * 0.35);
        }
        phase += hz / kRate;
        if (phase - lastPhase >= 1.0) {
            lastPhase = std::floor(phase);
            jitter = 1.0 + rng.Bipolar() * (sputter ? 0.25 : 0.03);
            stroke = sputter && rng.Uniform() < 0.35 ? 0.15 : 1.0;
        }
        const double frac = phase - std::floor(phase);
        const double pulse = std::exp(-frac * 9.0) * stroke;
        double v = tone.Band(pulse + rng.Bipolar() * 0.15, bandHz * (1.0 + 0.4 * frac), 2.5) * 2.0;
        const double chain = firing.Saw(hz * 2.0);
        v += chain * 0.3 * stroke + rasp.Band(chain, bandHz * 2.2, 1.5) * 0.6 * stroke;
        v += hiss.Process(rng.Bipolar()) * 0.35;
        m[i] = static_cast<float>(SoftClip(v * alive * 1.4));
    }
    return m;
}

Clip Mono16(Mono m, double peak) {
    Normalize(m, peak);
    EdgeFades(m, 0.001, 0.01);
    Clip c;
    c.channels = 1;
    c.pcm = std::move(m);
    c.kbps = 96;
    return c;
}

}  // namespace

Clip MakeEffect(const std::string& name) {
    if (name == "ChaChing") {
        // Drawer rattle, then two bright bells.
        Mono m = Thump(11, 300, 120, 0.12, 1.2);
        Normalize(m, 0.4);
        AddInto(m, MetalStrike(12, 1568, {1.0, 2.01, 2.76, 4.1}, 0.9, 0.35, 0.3), Samples(0.06), 0.8);
        AddInto(m, MetalStrike(13, 2093, {1.0, 2.01, 2.76, 4.1}, 1.0, 0.4, 0.3), Samples(0.16), 0.9);
        return Mono16(std::move(m), 0.85);
    }
    // Flat out while cutting; the empty one coughs at a low idle and dies.
    if (name == "Chainsaw") return Mono16(Engine(21, 1.4, 118, 0.02, 900, false), 0.8);
    if (name == "ChainsawEmpty") return Mono16(Engine(22, 1.1, 42, 0.08, 650, true), 0.8);
    if (name == "Click") {
        Mono m = MetalStrike(31, 3200, {1.0, 1.7}, 0.05, 0.008, 0.8);
        return Mono16(std::move(m), 0.7);
    }
    if (name == "EnemyBluntAttack") {
        // The thud of the body, and the smack of the fist or club landing on it.
        Mono m = Thump(41, 180, 55, 0.35, 1.0);
        Mono smack(Samples(0.08));
        Rng rng(42);
        Biquad band = Biquad::BandPass(1300, 1.1);
        for (size_t i = 0; i < smack.size(); ++i) {
            smack[i] = static_cast<float>(band.Process(rng.Bipolar()) *
                                          AttackDecay(Time(static_cast<int>(i)), 0.0005, 0.03));
        }
        Normalize(smack, 1.0);
        AddInto(m, smack, 0, 1.4);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "EnemyMetalAttack") {
        Mono m = MetalStrike(51, 410, {1.0, 2.32, 3.87, 5.41, 6.93}, 0.8, 0.22, 1.0);
        AddInto(m, Thump(52, 200, 80, 0.2, 0.6), 0, 0.6);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "EnemyMetalPipeAttack") {
        // A hollow pipe rings longer and lower than a flat sheet.
        Mono m = MetalStrike(61, 260, {1.0, 2.76, 5.40, 8.93}, 1.1, 0.45, 0.8);
        AddInto(m, Thump(62, 160, 70, 0.2, 0.5), 0, 0.5);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "EnemySlashAttack") {
        Mono m = Swish(71, 0.22, 900, 4500, 1.6);
        AddInto(m, Thump(72, 240, 90, 0.18, 1.4), Samples(0.14), 0.8);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "Error") {
        Mono m(Samples(0.32));
        Osc a, b;
        for (size_t i = 0; i < m.size(); ++i) {
            const double t = Time(static_cast<int>(i));
            const double hz = t < 0.14 ? 220 : 165;
            m[i] = static_cast<float>((a.Pulse(hz, 0.3) * 0.5 + b.Saw(hz * 1.005) * 0.3) *
                                      Adsr(t, 0.28, 0.005, 0.05, 0.7, 0.04));
        }
        Biquad lp = Biquad::LowPass(1800, 0.7);
        for (float& v : m) v = static_cast<float>(lp.Process(v));
        return Mono16(std::move(m), 0.7);
    }
    if (name == "Fade") {
        Mono m(Samples(0.6));
        PinkNoise noise(81);
        Svf f;
        for (size_t i = 0; i < m.size(); ++i) {
            const double t = Time(static_cast<int>(i));
            m[i] = static_cast<float>(f.Low(noise.Next(), 400 + 2400 * Bump(t, 0.6, 0.5), 1.2) *
                                      Bump(t, 0.6, 0.45));
        }
        return Mono16(std::move(m), 0.6);
    }
    if (name == "Pressed") {
        Mono m = Thump(91, 420, 180, 0.09, 0.4);
        AddInto(m, MetalStrike(92, 1900, {1.0, 1.5}, 0.06, 0.01, 0.5), 0, 0.35);
        return Mono16(std::move(m), 0.75);
    }
    if (name == "PressedWav") {
        // Slide whoosh that ends in a soft chime: serves page slides and the end of a battle.
        Mono m = Swish(101, 0.35, 500, 2600, 0.9);
        AddInto(m, MetalStrike(102, 880, {1.0, 2.0, 3.0}, 0.5, 0.18, 0.1), Samples(0.22), 0.45);
        return Mono16(std::move(m), 0.75);
    }
    if (name == "RifleShot") {
        // A sharp supersonic crack with little body, and a quick echo.
        return Mono16(Gunshot(111, {0.6, 2.4, 0.005, 0.05, 5000, 500, 120, 0.35, 0.04, 0.085, 0.35}), 0.8);
    }
    if (name == "ShotgunShot") {
        // A wide blast: a duller report, a long low roar and a deep boom.
        Mono m = Gunshot(121, {0.9, 0.9, 0.008, 0.16, 2500, 220, 55, 0.6, 0.12, 0.12, 0.3});
        // The pump, racked after the blast.
        AddInto(m, MetalStrike(122, 900, {1.0, 2.4}, 0.08, 0.02, 1.2), Samples(0.55), 0.25);
        AddInto(m, MetalStrike(123, 700, {1.0, 2.4}, 0.08, 0.02, 1.2), Samples(0.68), 0.25);
        return Mono16(std::move(m), 0.95);
    }
    if (name == "slash1") return Mono16(Swish(131, 0.20, 700, 5200, 2.0), 0.8);
    if (name == "slash2") return Mono16(Swish(132, 0.26, 1200, 3800, 1.4), 0.8);
    if (name == "slash3") return Mono16(Swish(133, 0.17, 2600, 900, 2.4), 0.8);
    return {};
}

}  // namespace soundgen
