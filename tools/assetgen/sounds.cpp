// SPDX-License-Identifier: MIT
// The three sound effects, synthesised from the parameters in assets/sounds.txt: each mixes a
// tone that glides from one pitch to another with filtered noise in its own way, under short fades.
#include "assetgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

constexpr int RATE = 22050;

struct SoundParams {
    std::string name, file;
    double seconds, peak, startHz, endHz, noise, tone;
};

static void Put16(FILE *f, int v)
{
    fputc(v & 0xFF, f);
    fputc((v >> 8) & 0xFF, f);
}

static void Put32(FILE *f, uint32_t v)
{
    Put16(f, static_cast<int>(v & 0xFFFF));
    Put16(f, static_cast<int>(v >> 16));
}

static int WavWrite(const std::string &path, const std::vector<int16_t> &samples)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "tessarin_assets: could not write %s\n", path.c_str());
        return 1;
    }
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    fwrite("RIFF", 1, 4, f);
    Put32(f, 36 + bytes);
    fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);             // PCM
    Put16(f, 1);             // mono
    Put32(f, RATE);
    Put32(f, RATE * 2);
    Put16(f, 2);
    Put16(f, 16);
    fwrite("data", 1, 4, f);
    Put32(f, bytes);
    for (int16_t s : samples)
        Put16(f, s);
    return fclose(f) != 0;
}

// A state-variable filter: low, band and high pass of one input at a cut-off that may move.
struct Filter {
    double low = 0, band = 0;
};

static double FilterBand(Filter &f, double in, double hz, double damping)
{
    const double k = 2.0 * std::sin(M_PI * std::min(hz, RATE / 8.0) / RATE);
    f.low += k * f.band;
    const double high = in - f.low - damping * f.band;
    f.band += k * high;
    return f.band;
}

static double FilterLow(Filter &f, double in, double hz)
{
    FilterBand(f, in, hz, 1.4);
    return f.low;
}

// What one effect is made of, step by step: its tone, its noise source and their filters.
struct Voice {
    const SoundParams *p = nullptr;
    Rng rng{};
    double phase = 0, boomPhase = 0;
    Filter noiseFilter, bodyFilter, rumbleFilter, toneFilter;
};

static double White(Voice &v) { return (RngNext(v.rng) % 20001) / 10000.0 - 1.0; }

// A soft square: enough edge to cut through, few enough harmonics not to tire the ear.
static double Tone(Voice &v, double hz, double drive)
{
    v.phase += hz / RATE;
    v.phase -= std::floor(v.phase);
    return std::tanh(std::sin(2 * M_PI * v.phase) * drive) / std::tanh(drive);
}

// The gun: a tick of noise, then a short tone that drops fast, all kept below 3 kHz.
static double ShotSample(Voice &v, double t, double u)
{
    const SoundParams &p = *v.p;
    const double hz = p.endHz + (p.startHz - p.endHz) * std::exp(-t * 35.0);
    const double tick = White(v) * std::exp(-t * 140.0);
    const double tone = Tone(v, hz, 1.6) * std::exp(-u * 3.5);
    return FilterLow(v.toneFilter, tone * p.tone + tick * p.noise, 2700.0);
}

// The Rocket: an ignition thump, then a rush of noise whose band climbs with a rising whine.
static double LaunchSample(Voice &v, double t, double u)
{
    const SoundParams &p = *v.p;
    const double hz = p.startHz * std::pow(p.endHz / p.startHz, u);
    const double swell = std::min(1.0, u * 4.0) * std::pow(1.0 - u, 0.8);
    const double rush = FilterBand(v.noiseFilter, White(v), 300.0 * std::pow(12.0, u), 0.9) * 1.6;
    v.boomPhase += (45.0 + 30.0 * std::exp(-t * 20.0)) / RATE;
    const double thump = std::sin(2 * M_PI * v.boomPhase) * std::exp(-t * 16.0);
    const double whine = Tone(v, hz, 1.2) * swell;
    return rush * swell * p.noise + whine * p.tone * 0.6 + thump * 0.35;
}

// The explosion: a short crack, a body of noise darkening as it falls away, and a deep boom.
static double ExplodeSample(Voice &v, double t, double u)
{
    const SoundParams &p = *v.p;
    const double white = White(v);
    const double crack = white * std::exp(-t * 70.0) * 0.5;
    const double body = FilterLow(v.bodyFilter, white, 1400.0 * std::exp(-t * 3.0) + 120.0) *
                        std::min(1.0, t / 0.004) * std::exp(-t * 2.4) * 1.8;
    const double rumble = FilterLow(v.rumbleFilter, white, 90.0) * 4.0 * std::exp(-u * 2.0);
    const double hz = p.startHz * std::pow(p.endHz / p.startHz, std::min(1.0, t * 3.0));
    v.boomPhase += hz / RATE;
    const double boom = std::sin(2 * M_PI * v.boomPhase) * std::exp(-t * 5.0);
    // Saturation packs the noise peaks together: a denser, heavier blast at the same peak.
    return std::tanh(((crack + body + rumble) * p.noise + boom * p.tone * 2.5) * 1.8);
}

static std::vector<int16_t> Synthesise(const SoundParams &p)
{
    const int count = static_cast<int>(p.seconds * RATE);
    std::vector<double> mix(static_cast<size_t>(count));
    uint32_t seed = 2166136261u;   // FNV-1a of the name: the same noise on every build
    for (char ch : p.name)
        seed = (seed ^ static_cast<uint8_t>(ch)) * 16777619u;
    Voice voice;
    voice.p = &p;
    voice.rng = RngMake(seed);
    double peak = 0, dcIn = 0, dcOut = 0;
    for (int i = 0; i < count; i++) {
        const double t = static_cast<double>(i) / RATE, u = t / p.seconds;
        double v = p.name == "launch" ? LaunchSample(voice, t, u)
                 : p.name == "explode" ? ExplodeSample(voice, t, u) : ShotSample(voice, t, u);
        // Block any drift from zero so the fades land on silence.
        dcOut = v - dcIn + 0.995 * dcOut;
        dcIn = v;
        v = dcOut;
        const double fadeIn = std::min(1.0, t / 0.002), fadeOut = std::min(1.0, (p.seconds - t) / 0.02);
        v *= fadeIn * fadeOut;
        mix[static_cast<size_t>(i)] = v;
        peak = std::max(peak, std::fabs(v));
    }
    std::vector<int16_t> out(static_cast<size_t>(count));
    const double scale = peak > 0 ? p.peak * 32767.0 / peak : 0;
    for (int i = 0; i < count; i++)
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(mix[static_cast<size_t>(i)] * scale));
    return out;
}

int SoundsWrite(const std::string &paramsPath, const std::string &outDir)
{
    std::ifstream in(paramsPath);
    if (!in) {
        fprintf(stderr, "tessarin_assets: cannot read %s\n", paramsPath.c_str());
        return 1;
    }
    std::string line;
    int failed = 0, written = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        SoundParams p;
        if (!(fields >> p.name >> p.file >> p.seconds >> p.peak >> p.startHz >> p.endHz >> p.noise >> p.tone) ||
            p.seconds <= 0 || p.seconds > 1.0 || p.peak <= 0 || p.peak >= 1.0 || p.startHz <= 0 || p.endHz <= 0) {
            fprintf(stderr, "tessarin_assets: bad sound line in %s: %s\n", paramsPath.c_str(), line.c_str());
            failed = 1;
            continue;
        }
        failed |= WavWrite(outDir + "/" + p.file, Synthesise(p));
        written++;
    }
    return failed || written == 0;
}
