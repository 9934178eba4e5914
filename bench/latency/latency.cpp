// SPDX-License-Identifier: MIT
// Key-to-picture and key-to-sound latency of the game running on $DISPLAY, from outside it: key
// presses sent with XTest at random phases, stamped on CLOCK_MONOTONIC as they leave.
//   tessarin_latency picture HOOKLOG N SCALE   Up, N presses, the picture at SCALE; reads what the
//                                        hook (hook.cpp, preloaded into the game) logged. The ship
//                                        climbs 2 pixels a step while Up is held, without turning,
//                                        and sinks back to the floor after
//   tessarin_latency figures HOOKLOG PRESSES SCALE   the same figures from kept logs
//   tessarin_latency sound SOURCE N      Space N times while `parec -d SOURCE` records; each shot's
//                                        onset in the recording against its press
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr long long MS_NS = 1000000;   // ns in a millisecond
constexpr double MS = 1e6;
constexpr int HOLD_MS = 60;  // three steps: the ship moves 6 pixels, the gun fires once

long long NowNs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void SleepMs(double ms)
{
    const long long ns = static_cast<long long>(ms * MS);
    timespec t = {static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    while (nanosleep(&t, &t) != 0) {
    }
}

double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

std::string Summary(const std::vector<double> &v)
{
    char s[64];
    snprintf(s, sizeof s, "%5.1f / %5.1f / %5.1f", Percentile(v, 0.5), Percentile(v, 0.9),
             Percentile(v, 1.0));
    return s;
}

// Presses each key in turn, held HOLD_MS, gaps of 300 to 500 ms: every phase of the 20 ms step alike.
std::vector<long long> Press(const std::vector<KeySym> &keys, int count)
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        fprintf(stderr, "tessarin_latency: cannot open the display\n");
        exit(1);
    }
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> gap(300, 500);
    std::vector<long long> stamps;
    for (int i = 0; i < count; i++) {
        const KeyCode code = XKeysymToKeycode(d, keys[static_cast<size_t>(i) % keys.size()]);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XFlush(d);
        stamps.push_back(NowNs());
        SleepMs(HOLD_MS);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        XFlush(d);
        SleepMs(gap(random));
    }
    XCloseDisplay(d);
    return stamps;
}

struct Put {
    long long ns;
    int hit;
};
struct Send {
    long long ns;
    unsigned long long ship;   // the hook's count << 32 | sum of rows
};

double ShipCount(unsigned long long ship)
{
    return static_cast<double>(ship >> 32);
}

double ShipRow(unsigned long long ship)
{
    return ShipCount(ship) > 0 ? static_cast<double>(ship & 0xffffffffULL) / ShipCount(ship) : -1;
}

// Drawn: about as many pixels as the ship has in most pictures (a put that has erased it but not
// drawn it again can go out between the two; a bubble passing in front hides a part).
bool ShipWhole(unsigned long long ship, double typical)
{
    return std::abs(ShipCount(ship) - typical) < 0.35 * typical;
}

// Risen by most of a step's 2 pixels: a bubble hiding a part of it moves the mean row less.
bool ShipMoved(unsigned long long ship, unsigned long long before, int scale)
{
    return ShipRow(before) - ShipRow(ship) >= 1.5 * scale;
}
struct Frame {
    long long first;   // the present's first put
    long long region;  // its put into the watched region, or 0
};

int PictureFigures(const char *hookLog, const std::vector<long long> &presses, int count, int scale)
{
    std::vector<Put> puts;
    std::vector<Send> sends;
    std::ifstream in(hookLog);
    char kind;
    long long ns;
    unsigned long long value;
    while (in >> kind >> ns >> value) {
        if (kind == 'P')
            puts.push_back({ns, static_cast<int>(value)});
        else
            sends.push_back({ns, value});
    }
    // A frame's puts come within a few ms; frames 20 ms apart.
    std::vector<Frame> frames;
    for (size_t i = 0; i < puts.size(); i++) {
        if (i == 0 || puts[i].ns - puts[i - 1].ns > 4 * MS_NS)
            frames.push_back({puts[i].ns, 0});
        if (puts[i].hit && frames.back().region == 0)
            frames.back().region = puts[i].ns;
    }
    std::vector<double> counts;
    for (const Send &send : sends)
        if (ShipCount(send.ship) >= 20)
            counts.push_back(ShipCount(send.ship));
    const double typical = Percentile(counts, 0.5);
    std::vector<double> latency, floor;
    int missed = 0;
    for (long long p : presses) {
        // The ship as it stood, then the first picture sent with the ship whole somewhere else
        // (a put that has erased it but not yet drawn it again can go out between the two).
        size_t s = 0;
        unsigned long long base = 0;
        while (s < sends.size() && sends[s].ns <= p) {
            if (ShipWhole(sends[s].ship, typical))
                base = sends[s].ship;
            s++;
        }
        while (s < sends.size() && !(ShipWhole(sends[s].ship, typical) && ShipMoved(sends[s].ship, base, scale)))
            s++;
        // A move seen later than a step can explain is not this press's: the press was missed.
        if (s == sends.size() || base == 0 || sends[s].ns - p > 150 * MS_NS) {
            missed++;
            continue;
        }
        // The step that reads the press runs just before its frame's present; the ship shows it
        // one frame later, when that present reaches the ship's rows.
        size_t k = 0;
        while (k < frames.size() && frames[k].first <= p + 3 * MS_NS / 10)
            k++;
        if (k + 1 >= frames.size() || frames[k + 1].region == 0)
            continue;
        latency.push_back(static_cast<double>(sends[s].ns - p) / MS);
        floor.push_back(static_cast<double>(frames[k + 1].region - p) / MS);
        if (getenv("TESSARIN_LATENCY_EACH"))
            fprintf(stderr, "press %zu: %.2f ms, floor %.2f ms\n", latency.size(), latency.back(),
                    floor.back());
    }
    // The intervals over 20 s in the middle of the run.
    std::vector<double> intervals;
    const long long from = presses.front(), to = from + 20000 * MS_NS;
    for (size_t i = 1; i < frames.size(); i++)
        if (frames[i].first >= from && frames[i].first < to)
            intervals.push_back(static_cast<double>(frames[i].first - frames[i - 1].first) / MS);
    const double median = Percentile(intervals, 0.5);
    const auto over = std::count_if(intervals.begin(), intervals.end(),
                                    [median](double v) { return v > 1.5 * median; });
    printf("%s | %s | %zu of %d, %d missed | %.2f / %.2f / %.2f, %ld over 1.5x\n",
           Summary(latency).c_str(), Summary(floor).c_str(), latency.size(), count, missed, median,
           Percentile(intervals, 0.99), Percentile(intervals, 1.0), static_cast<long>(over));
    return latency.size() >= 40 ? 0 : 1;
}

int Picture(const char *hookLog, int count, int scale)
{
    const std::vector<long long> presses = Press({XK_Up}, count);
    SleepMs(300);
    if (const char *keep = getenv("TESSARIN_LATENCY_PRESSES")) {
        std::ofstream out(keep);
        for (long long p : presses)
            out << p << "\n";
    }
    return PictureFigures(hookLog, presses, count, scale);
}

// The recorder: parec's samples as they arrive, and the earliest each could have been played.
struct Recording {
    std::vector<int16_t> samples;
    double startNs = 1e30;   // the time of sample 0
    std::atomic<bool> stop{false};
};

constexpr int RATE = 44100;

void Record(int fd, Recording *r)
{
    int16_t buffer[256];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        const long long now = NowNs();
        r->samples.insert(r->samples.end(), buffer, buffer + n / 2);
        // A sample can arrive no sooner than it was played: the least of these is the closest.
        r->startNs = std::min(r->startNs, static_cast<double>(now) -
                                              static_cast<double>(r->samples.size()) * 1e9 / RATE);
    }
}

int Sound(const char *source, int count)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return 1;
    const pid_t recorder = fork();
    if (recorder == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        execlp("parec", "parec", "-d", source, "--raw", "--format=s16le", "--channels=1",
               "--rate=44100", "--latency-msec=2", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    Recording r;
    std::thread reader(Record, pipeFds[0], &r);
    SleepMs(1000);
    const std::vector<long long> presses = Press({XK_space}, count);
    SleepMs(500);
    kill(recorder, SIGTERM);
    reader.join();
    waitpid(recorder, nullptr, 0);
    // A shot starts where the signal rises after 30 ms of silence, and ends at the next silence.
    constexpr int THRESHOLD = 300;
    constexpr size_t QUIET = RATE * 30 / 1000;
    struct Shot {
        size_t start;
        double energy;
    };
    std::vector<Shot> shots;
    size_t quiet = QUIET;
    for (size_t i = 0; i < r.samples.size(); i++) {
        const int v = std::abs(static_cast<int>(r.samples[i]));
        if (v > THRESHOLD) {
            if (quiet >= QUIET)
                shots.push_back({i, 0});
            quiet = 0;
        } else {
            quiet++;
        }
        if (!shots.empty() && quiet < QUIET)
            shots.back().energy += static_cast<double>(v) * v;
    }
    std::vector<double> latency, energy;
    size_t s = 0;
    for (long long p : presses) {
        const auto at = [&](size_t i) { return r.startNs + static_cast<double>(shots[i].start) * 1e9 / RATE; };
        while (s < shots.size() && at(s) < static_cast<double>(p))
            s++;
        if (s == shots.size() || at(s) - static_cast<double>(p) > 300 * MS)
            continue;
        latency.push_back((at(s) - static_cast<double>(p)) / MS);
        energy.push_back(shots[s].energy);
    }
    const double median = Percentile(energy, 0.5);
    double low = 1, high = 1;
    for (double e : energy) {
        low = std::min(low, e / median);
        high = std::max(high, e / median);
    }
    printf("%s | %zu of %d | %zu onsets | each shot's energy %.2fx to %.2fx the median\n",
           Summary(latency).c_str(), latency.size(), count, shots.size(), low, high);
    return latency.empty() ? 1 : 0;
}

}   // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && strcmp(argv[1], "picture") == 0)
        return Picture(argv[2], atoi(argv[3]), atoi(argv[4]));
    if (argc == 5 && strcmp(argv[1], "figures") == 0) {
        std::ifstream in(argv[3]);
        std::vector<long long> presses;
        for (long long p; in >> p;)
            presses.push_back(p);
        return PictureFigures(argv[2], presses, static_cast<int>(presses.size()), atoi(argv[4]));
    }
    if (argc == 4 && strcmp(argv[1], "sound") == 0)
        return Sound(argv[2], atoi(argv[3]));
    fprintf(stderr, "usage: tessarin_latency picture HOOKLOG N SCALE | figures HOOKLOG PRESSES "
                    "SCALE | sound SOURCE N\n");
    return 2;
}
