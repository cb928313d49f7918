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

// A short room around a one-shot: the tail that keeps it from ending dead. Adds `seconds` of
// ring-out after the dry sound.
void Room(Mono& m, double wet, double size, double seconds) {
    m.resize(m.size() + static_cast<size_t>(Samples(seconds)), 0.0f);
    Reverb verb(size, 0.45, 0.0);
    for (float& v : m) {
        double l, r;
        verb.Process(v, v, l, r);
        v = static_cast<float>(v + l * wet);
    }
}

// A tuned knock: a sine whose pitch drops from `fromHz` to `toHz` as it dies, with a faint
// second partial; the body of taps, pops and thuds.
Mono Knock(double fromHz, double toHz, double drop, double tau, double length, double partial = 0.3) {
    Mono m(Samples(length));
    Osc a, b;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double hz = toHz + (fromHz - toHz) * Decay(t, drop);
        m[i] = static_cast<float>((a.Sine(hz) + partial * b.Sine(hz * 2.71) * Decay(t, tau * 0.4)) *
                                  AttackDecay(t, 0.0005, tau));
    }
    return m;
}

// A burst of band-passed noise: the transient at the front of most sounds.
Mono Burst(uint64_t seed, double hz, double q, double tau, double length) {
    Mono m(Samples(length));
    Rng rng(seed);
    Biquad band = Biquad::BandPass(hz, q);
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = static_cast<float>(band.Process(rng.Bipolar()) *
                                  AttackDecay(Time(static_cast<int>(i)), 0.0003, tau));
    return m;
}

void Drive(Mono& m, double drive) {
    for (float& v : m) v = static_cast<float>(SoftClip(v * drive) / SoftClip(drive));
}

// The chainsaw under load: the firing rate jumps as the chain grabs and sags as it cuts, with the
// rasp of the teeth riding on the motor.
Mono SawBite(uint64_t seed, double length) {
    Mono m(Samples(length));
    Rng rng(seed);
    Osc chain;
    Svf tone, grind;
    double phase = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double hz = 118 * (1.0 + 0.35 * Bump(t, length, 0.2) - 0.15 * t / length);
        phase += hz / kRate;
        const double frac = phase - std::floor(phase);
        double v =
            tone.Band(std::exp(-frac * 9.0) + rng.Bipolar() * 0.15, 900 * (1.0 + 0.4 * frac), 2.5) * 1.6;
        v += chain.Saw(hz * 2.0) * 0.25;
        const double teeth = 0.55 + 0.45 * std::sin(kTwoPi * 430 * t);
        v += grind.Band(rng.Bipolar(), 2700, 1.3) * teeth * 1.4 * AttackDecay(t, 0.004, length * 0.6);
        const double env = std::min(1.0, t / 0.002) * std::min(1.0, (length - t) / 0.06);
        m[i] = static_cast<float>(SoftClip(v * env * 1.5));
    }
    return m;
}

// Wet flesh giving way: noise through a narrow band whose centre falls, quick to start.
Mono Squelch(uint64_t seed, double fromHz, double toHz, double length, double q) {
    Mono m(Samples(length));
    Rng rng(seed);
    Svf band;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        const double hz = fromHz * std::pow(toHz / fromHz, t / length);
        // Faded out over its last fifth, so it never stops on a step.
        const double tail = std::min(1.0, (length - t) / (0.2 * length));
        m[i] =
            static_cast<float>(band.Band(rng.Bipolar(), hz, q) * AttackDecay(t, 0.002, length * 0.3) * tail);
    }
    return m;
}

// A throat without breath behind it: a buzzing pitch gliding down through the formants of a
// moaned "uh", roughened by a slow flutter.
Mono Groan(uint64_t seed, double fromHz, double toHz, double length) {
    Mono m(Samples(length));
    Rng rng(seed);
    Osc glottis(rng.Uniform()), flutter;
    Biquad f1 = Biquad::BandPass(560, 3.0), f2 = Biquad::BandPass(1050, 4.0),
           f3 = Biquad::BandPass(2450, 5.0);
    Biquad breath = Biquad::BandPass(1800, 0.8);
    double drift = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        const double t = Time(static_cast<int>(i));
        drift += (rng.Bipolar() * 0.02 - drift) * 0.001;
        const double hz = (toHz + (fromHz - toHz) * Decay(t, length * 0.45)) * (1.0 + drift);
        const double rough = 0.75 + 0.25 * flutter.Sine(31);
        const double source = glottis.Saw(hz) * rough;
        double v = f1.Process(source) * 1.0 + f2.Process(source) * 0.8 + f3.Process(source) * 0.35;
        v += breath.Process(rng.Bipolar()) * 0.25;
        m[i] = static_cast<float>(v * Adsr(t, length * 0.55, 0.03, 0.1, 0.8, length * 0.4));
    }
    return m;
}

// A few short grains of bright noise scattered after the moment of impact: bits flying.
Mono Spatter(uint64_t seed, int grains, double spread, double hz) {
    Mono m(Samples(spread + 0.05));
    Rng rng(seed);
    for (int g = 0; g < grains; ++g) {
        const double at = spread * rng.Uniform() * rng.Uniform();
        AddInto(m, Burst(seed * 31 + static_cast<uint64_t>(g), hz * rng.Range(0.7, 1.4), 1.2, 0.004, 0.03),
                Samples(at), rng.Range(0.3, 1.0) * (1.0 - 0.6 * at / spread));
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
        // The till: the drawer's knock, two bright bells, and coins settling under their ring.
        Mono m = Thump(11, 300, 120, 0.12, 1.2);
        Normalize(m, 0.4);
        AddInto(m, MetalStrike(12, 1568, {1.0, 2.01, 2.76, 4.1}, 0.9, 0.35, 0.3), Samples(0.06), 0.8);
        AddInto(m, MetalStrike(13, 2093, {1.0, 2.01, 2.76, 4.1}, 1.0, 0.4, 0.3), Samples(0.16), 0.9);
        for (int coin = 0; coin < 5; ++coin)
            AddInto(m, MetalStrike(14 + coin, 3900 + 430 * coin, {1.0, 1.37}, 0.12, 0.03, 0.6),
                    Samples(0.2 + 0.045 * coin), 0.12);
        Room(m, 0.3, 0.6, 0.15);
        return Mono16(std::move(m), 0.85);
    }
    if (name == "Chainsaw") {
        // The running motor, looped for as long as it runs: the end is faded into the start so
        // the strokes, the chain and the hiss run on across the seam.
        const double loop = 1.6, fade = 0.2;
        Mono m = Engine(21, loop + fade, 118, 0.02, 900, false);
        const size_t n = static_cast<size_t>(Samples(loop)), x = static_cast<size_t>(Samples(fade));
        Mono out(m.begin(), m.begin() + static_cast<long>(n));
        for (size_t i = 0; i < x; ++i) {
            const double a = 0.5 * kPi * static_cast<double>(i) / static_cast<double>(x);
            out[i] = static_cast<float>(m[i] * std::sin(a) + m[n + i] * std::cos(a));
        }
        Clip c;
        c.channels = 1;
        c.pcm = std::move(out);
        c.loop = true;
        c.kbps = 96;
        return c;
    }
    if (name == "ChainsawCut") {
        // The chain biting: the motor labours and recovers, the teeth rasp, and the meat gives.
        Mono m = SawBite(23, 0.32);
        AddInto(m, Burst(24, 650, 0.8, 0.03, 0.12), 0, 0.5);
        return Mono16(std::move(m), 0.85);
    }
    // Out of fuel, it coughs at a low idle and dies.
    if (name == "ChainsawEmpty") {
        // A dry pull of the cord, then the motor coughs at a low idle and dies.
        Mono m = Engine(22, 1.1, 42, 0.08, 650, true);
        Mono cord(Samples(0.09));
        Rng rng(25);
        Svf zip;
        for (size_t i = 0; i < cord.size(); ++i) {
            const double t = Time(static_cast<int>(i));
            cord[i] =
                static_cast<float>(zip.Band(rng.Bipolar(), 900 + 2600 * t / 0.09, 2.0) * Bump(t, 0.09, 0.6));
        }
        Normalize(cord, 0.5);
        AddInto(m, cord, 0, 1.0);
        Room(m, 0.2, 0.5, 0.1);
        return Mono16(std::move(m), 0.8);
    }
    if (name == "Click") {
        // A crisp tick on a small wooden body: a noise edge, a bright tap and a short knock.
        Mono m = Burst(31, 4500, 1.5, 0.0015, 0.01);
        Normalize(m, 0.6);
        AddInto(m, Knock(2400, 1900, 0.004, 0.010, 0.06, 0.2), 0, 0.5);
        AddInto(m, Knock(1100, 760, 0.008, 0.028, 0.10), 0, 0.8);
        Drive(m, 1.8);
        Room(m, 0.5, 0.55, 0.08);
        return Mono16(std::move(m), 0.7);
    }
    if (name == "EnemyBluntAttack") {
        // A club landing on the player: the smack of the contact, the thud of the body with the
        // hollow of the chest in it, and the rustle of clothes and a short room after.
        Mono m = Burst(42, 1400, 1.1, 0.018, 0.09);
        Normalize(m, 1.0);
        AddInto(m, Burst(43, 4200, 0.9, 0.002, 0.02), 0, 0.6);
        Mono body = Thump(41, 210, 80, 0.32, 0.8);
        Normalize(body, 1.0);
        AddInto(m, body, Samples(0.002), 0.45);
        AddInto(m, Knock(560, 410, 0.02, 0.05, 0.25, 0.25), Samples(0.002), 0.75);
        Mono rustle(Samples(0.2));
        PinkNoise cloth(44);
        Svf soft;
        for (size_t i = 0; i < rustle.size(); ++i) {
            const double t = Time(static_cast<int>(i));
            rustle[i] = static_cast<float>(soft.Band(cloth.Next(), 2200 - 1200 * (t / 0.2), 0.8) *
                                           Bump(t, 0.2, 0.15));
        }
        AddInto(m, rustle, Samples(0.015), 0.7);
        Drive(m, 1.6);
        Room(m, 0.35, 0.6, 0.15);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "EnemyMetalAttack") {
        // A sheet of metal swung into the player: the clang, the body blow under it, the room.
        Mono m = MetalStrike(51, 410, {1.0, 2.32, 3.87, 5.41, 6.93}, 0.8, 0.22, 1.0);
        AddInto(m, Thump(52, 200, 80, 0.2, 0.6), 0, 0.6);
        Room(m, 0.3, 0.65, 0.12);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "EnemyMetalPipeAttack") {
        // A hollow pipe rings longer and lower than a flat sheet.
        Mono m = MetalStrike(61, 260, {1.0, 2.76, 5.40, 8.93}, 1.1, 0.45, 0.8);
        AddInto(m, Thump(62, 160, 70, 0.2, 0.5), 0, 0.5);
        Room(m, 0.25, 0.65, 0.12);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "EnemySlashAttack") {
        // A claw or blade swung at the player: the swing, the cut landing with a wet tear, the
        // meat of the body under it (in the mid-range, where a small speaker still plays it).
        Mono m = Swish(71, 0.22, 900, 4500, 1.6);
        AddInto(m, Thump(72, 240, 120, 0.18, 1.4), Samples(0.14), 0.35);
        AddInto(m, Knock(520, 330, 0.02, 0.05, 0.2, 0.45), Samples(0.14), 0.7);
        AddInto(m, Squelch(74, 1700, 600, 0.16, 2.5), Samples(0.142), 1.4);
        AddInto(m, Burst(73, 950, 0.9, 0.025, 0.1), Samples(0.14), 0.6);
        Drive(m, 1.4);
        Room(m, 0.25, 0.6, 0.1);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "Error") {
        // "Not that": two muted, slightly sour knocks falling a tritone, soft enough not to scold.
        Mono m(Samples(0.34));
        for (int note = 0; note < 2; ++note) {
            const double hz = note == 0 ? 392 : 277;
            Mono tone(Samples(0.2));
            Osc carrier, modulator;
            for (size_t i = 0; i < tone.size(); ++i) {
                const double t = Time(static_cast<int>(i));
                // A decaying FM index: a woody, buzzing onset that settles to a plain tone.
                const double index = 2.2 * Decay(t, 0.03);
                const double deviation = index * hz * 0.5 * modulator.Sine(hz * 1.41);
                tone[i] = static_cast<float>(carrier.Sine(hz + deviation) * AttackDecay(t, 0.003, 0.07));
            }
            AddInto(m, Burst(81 + note, 1800, 1.0, 0.003, 0.015), Samples(0.13 * note), 0.25);
            AddInto(m, tone, Samples(0.13 * note), note == 0 ? 0.8 : 1.0);
        }
        Biquad lp = Biquad::LowPass(2600, 0.7);
        for (float& v : m) v = static_cast<float>(lp.Process(v));
        Room(m, 0.4, 0.6, 0.1);
        return Mono16(std::move(m), 0.7);
    }
    if (name == "Fade") {
        // A screen dimming: a soft breath of air with a low tone sinking under it.
        Mono m(Samples(0.6));
        PinkNoise noise(81);
        Svf f;
        Osc sigh;
        for (size_t i = 0; i < m.size(); ++i) {
            const double t = Time(static_cast<int>(i));
            const double air = f.Low(noise.Next(), 400 + 2400 * Bump(t, 0.6, 0.5), 1.2) * Bump(t, 0.6, 0.45);
            const double tone = sigh.Sine(330 - 110 * t / 0.6) * Bump(t, 0.6, 0.3) * 0.12;
            m[i] = static_cast<float>(air + tone);
        }
        Room(m, 0.3, 0.6, 0.1);
        return Mono16(std::move(m), 0.6);
    }
    if (name == "Pressed") {
        // A soft button going down: the snap of the switch, a rounded pop, and a little air after.
        Mono m = Burst(91, 3200, 1.2, 0.002, 0.012);
        Normalize(m, 0.5);
        AddInto(m, Knock(760, 430, 0.012, 0.035, 0.12, 0.15), Samples(0.002), 1.0);
        AddInto(m, Knock(1500, 1250, 0.01, 0.015, 0.05, 0.0), Samples(0.002), 0.25);
        Drive(m, 1.5);
        Room(m, 0.35, 0.5, 0.08);
        return Mono16(std::move(m), 0.75);
    }
    if (name == "PressedWav") {
        // Slide whoosh that ends in a soft chime: serves page slides and the end of a battle.
        Mono m = Swish(101, 0.35, 500, 2600, 0.9);
        AddInto(m, MetalStrike(102, 880, {1.0, 2.0, 3.0}, 0.5, 0.18, 0.1), Samples(0.22), 0.45);
        Room(m, 0.3, 0.6, 0.12);
        return Mono16(std::move(m), 0.75);
    }
    if (name == "RifleShot") {
        // A sharp supersonic crack with little body, and a quick echo.
        Mono m = Gunshot(111, {0.7, 2.4, 0.006, 0.09, 5000, 900, 130, 0.3, 0.06, 0.085, 0.45});
        Drive(m, 3.0);
        Room(m, 0.3, 0.7, 0.08);
        return Mono16(std::move(m), 0.8);
    }
    if (name == "ShotgunShot") {
        // A wide blast: a duller report, a long roar and a deep boom. Driven hard, the boom's
        // harmonics and the roar's chest carry it on a speaker too small for the boom itself.
        Mono m = Gunshot(121, {0.9, 0.9, 0.008, 0.16, 2500, 650, 62, 0.25, 0.1, 0.12, 0.3});
        AddInto(m, Knock(420, 190, 0.03, 0.07, 0.4, 0.6), 0, 0.7);
        Drive(m, 2.2);
        // The pump, racked after the blast.
        AddInto(m, MetalStrike(122, 900, {1.0, 2.4}, 0.08, 0.02, 1.2), Samples(0.55), 0.25);
        AddInto(m, MetalStrike(123, 700, {1.0, 2.4}, 0.08, 0.02, 1.2), Samples(0.68), 0.25);
        Room(m, 0.25, 0.7, 0.12);
        return Mono16(std::move(m), 0.95);
    }
    if (name.rfind("HitBlade", 0) == 0) {
        // A blade landing in a zombie: the edge's bite, the flesh giving way wetly, the chop of
        // the body taking it.
        const int take = name.back() - '1';
        const double pitch[] = {1.0, 0.88, 1.13};
        const uint64_t seed = 141 + 10 * static_cast<uint64_t>(take);
        Mono m = Burst(seed, 2600 * pitch[take], 1.0, 0.004, 0.03);
        Normalize(m, 0.8);
        AddInto(m, Squelch(seed + 1, 1900 * pitch[take], 520 * pitch[take], 0.15 + 0.03 * take, 2.2), 0, 2.2);
        AddInto(m, Knock(460 * pitch[take], 280 * pitch[take], 0.015, 0.045, 0.2, 0.5), Samples(0.002), 0.8);
        Drive(m, 1.6);
        Room(m, 0.2, 0.5, 0.08);
        return Mono16(std::move(m), 0.9);
    }
    if (name.rfind("HitGun", 0) == 0) {
        // A round striking a zombie: the smack of the entry, the dull thup of the body, and bits
        // spattering after.
        const int take = name.back() - '1';
        const double pitch[] = {1.0, 1.15, 0.9};
        const uint64_t seed = 171 + 10 * static_cast<uint64_t>(take);
        Mono m = Burst(seed, 3600 * pitch[take], 0.7, 0.002, 0.02);
        Normalize(m, 1.0);
        AddInto(m, Knock(600 * pitch[take], 330 * pitch[take], 0.01, 0.035, 0.16, 0.5), 0, 0.9);
        AddInto(m, Squelch(seed + 1, 1400 * pitch[take], 700, 0.09, 2.0), Samples(0.004), 1.6);
        AddInto(m, Spatter(seed + 2, 5 + take, 0.12, 2600), Samples(0.015), 0.35);
        Drive(m, 1.8);
        Room(m, 0.25, 0.55, 0.08);
        return Mono16(std::move(m), 0.9);
    }
    if (name.rfind("HitSaw", 0) == 0) {
        // The chain in flesh: the teeth chewing (noise pulsed at the chain's rate) and a wet spray.
        const int take = name.back() - '1';
        const uint64_t seed = 201 + 10 * static_cast<uint64_t>(take);
        Mono m(Samples(0.22));
        Rng rng(seed);
        Svf chew;
        const double teethHz = take == 0 ? 64 : 71;
        for (size_t i = 0; i < m.size(); ++i) {
            const double t = Time(static_cast<int>(i));
            const double teeth = std::pow(0.5 + 0.5 * std::sin(kTwoPi * teethHz * t), 3.0);
            m[i] = static_cast<float>(chew.Band(rng.Bipolar(), 1100 + 300 * take, 1.6) * (0.3 + teeth) *
                                      AttackDecay(t, 0.004, 0.08));
        }
        AddInto(m, Squelch(seed + 1, 2200, 700, 0.18, 2.0), Samples(0.01), 0.6);
        AddInto(m, Knock(380, 260, 0.02, 0.04, 0.15, 0.5), 0, 0.25);
        Drive(m, 1.5);
        return Mono16(std::move(m), 0.9);
    }
    if (name.rfind("Sever", 0) == 0) {
        // An arm coming off: the bone cracks (a few sharp snaps), the flesh tears, and the arm
        // thuds to the ground a moment later.
        const int take = name.back() - '1';
        const uint64_t seed = 231 + 10 * static_cast<uint64_t>(take);
        Mono m(Samples(0.5));
        Rng rng(seed);
        double at = 0;
        for (int snap = 0; snap < 3 + take; ++snap) {
            AddInto(m, Burst(seed + static_cast<uint64_t>(snap), rng.Range(2800, 4800), 1.4, 0.0015, 0.012),
                    Samples(at), rng.Range(0.6, 1.0));
            at += rng.Range(0.007, 0.016);
        }
        AddInto(m, Knock(980 - 120 * take, 640, 0.01, 0.02, 0.08, 0.4), 0, 0.35);
        AddInto(m, Squelch(seed + 9, 2600, 650, 0.24, 1.8), Samples(0.01), 1.6);
        AddInto(m, Knock(430, 250, 0.02, 0.04, 0.14, 0.5), Samples(0.29 + 0.04 * take), 0.35);
        AddInto(m, Burst(seed + 11, 900, 0.9, 0.02, 0.08), Samples(0.29 + 0.04 * take), 0.3);
        Drive(m, 1.5);
        Room(m, 0.2, 0.5, 0.08);
        return Mono16(std::move(m), 0.9);
    }
    if (name.rfind("ZombieDeath", 0) == 0) {
        // A zombie going down: a last moan falling away, and the body hitting the street.
        const int take = name.back() - '1';
        const double hz[] = {118, 96, 140};
        const double length[] = {0.62, 0.75, 0.55};
        const uint64_t seed = 261 + 10 * static_cast<uint64_t>(take);
        Mono m = Groan(seed, hz[take], hz[take] * 0.62, length[take]);
        Normalize(m, 0.8);
        const int fall = Samples(length[take] * 0.78);
        AddInto(m, Knock(360, 210, 0.02, 0.06, 0.25, 0.5), fall, 0.6);
        AddInto(m, Burst(seed + 1, 1200, 0.8, 0.02, 0.1), fall, 0.5);
        AddInto(m, Thump(seed + 2, 180, 110, 0.45, 0.8), fall, 0.3);
        Drive(m, 1.4);
        Room(m, 0.25, 0.6, 0.12);
        return Mono16(std::move(m), 0.9);
    }
    if (name.rfind("CrowbarKnock", 0) == 0) {
        // A thrown crowbar cut out of the air: a bright clang of struck iron, spinning away.
        const int take = name.back() - '1';
        const uint64_t seed = 291 + 10 * static_cast<uint64_t>(take);
        const double base = take == 0 ? 760 : 690;
        // Each ring runs until it has died away, so none stops on a click.
        Mono m = MetalStrike(seed, base, {1.0, 2.76, 5.40, 8.93}, 1.2, 0.16, 1.2);
        AddInto(m, MetalStrike(seed + 1, base * 1.07, {1.0, 2.76, 5.40}, 0.8, 0.1, 0.4), Samples(0.09), 0.35);
        AddInto(m, Burst(seed + 2, 5200, 0.9, 0.002, 0.02), 0, 0.5);
        Room(m, 0.25, 0.6, 0.12);
        return Mono16(std::move(m), 0.9);
    }
    if (name == "slash1" || name == "slash2" || name == "slash3") {
        // The blade through the air, with the faint ring of its edge as it passes.
        struct Cut {
            uint64_t seed;
            double length, fromHz, toHz, q, ringHz;
        };
        static constexpr Cut kCuts[] = {{131, 0.20, 700, 5200, 2.0, 3150},
                                        {132, 0.26, 1200, 3800, 1.4, 2730},
                                        {133, 0.17, 2600, 900, 2.4, 3620}};
        const Cut& c = kCuts[name.back() - '1'];
        Mono m = Swish(c.seed, c.length, c.fromHz, c.toHz, c.q);
        Normalize(m, 1.0);
        AddInto(m, MetalStrike(c.seed + 10, c.ringHz, {1.0, 1.53}, c.length * 0.65, 0.05, 0.0),
                Samples(c.length * 0.3), 0.03);
        return Mono16(std::move(m), 0.8);
    }
    return {};
}

}  // namespace soundgen
