// The three sound effects, synthesised from the parameters in assets/sounds.txt: a tone that
// glides from one pitch to another mixed with filtered noise, under an envelope with short fades.
#include "assetgen.h"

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

// The body of each effect. Amplitude shapes differ: the shot snaps, the launch swells, the
// explosion bursts and rumbles away.
static double Envelope(const SoundParams &p, double t)
{
    const double u = t / p.seconds;
    if (p.name == "launch")
        return std::min(1.0, u * 5.0) * std::pow(1.0 - u, 0.7);
    if (p.name == "explode")
        return std::exp(-u * 4.0);
    return std::exp(-u * 5.0);
}

static std::vector<int16_t> Synthesise(const SoundParams &p)
{
    const int count = static_cast<int>(p.seconds * RATE);
    std::vector<double> mix(static_cast<size_t>(count));
    uint32_t seed = 2166136261u;   // FNV-1a of the name: the same noise on every build
    for (char ch : p.name)
        seed = (seed ^ static_cast<uint8_t>(ch)) * 16777619u;
    Rng rng = RngMake(seed);
    double phase = 0, low = 0, band = 0, peak = 0;
    for (int i = 0; i < count; i++) {
        const double t = static_cast<double>(i) / RATE, u = t / p.seconds;
        const double hz = p.startHz * std::pow(p.endHz / p.startHz, u);
        phase += hz / RATE;
        phase -= std::floor(phase);
        // A soft square: rich enough to cut through, without aliasing harshly.
        const double tone = std::tanh(std::sin(2 * M_PI * phase) * 3.0);
        const double white = (RngNext(rng) % 20001) / 10000.0 - 1.0;
        // The noise is filtered with a cut-off that follows the tone, so the rush rises with it.
        const double cut = std::min(0.9, hz * 6.0 / RATE + 0.02);
        low += cut * (white - low);
        band += 0.5 * (low - band);
        // The explosion opens with a bright crack before the rumble takes over.
        const double noise = p.name == "explode" ? low * 2.5 + white * 0.8 * std::exp(-t * 30.0) : band * 2.0;
        double v = (tone * p.tone + noise * p.noise) * Envelope(p, t);
        const double fadeIn = std::min(1.0, t / 0.003), fadeOut = std::min(1.0, (p.seconds - t) / 0.02);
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
