/*
 * Measures the loudness and peak of a sample buffer, scales it towards a target, and words the
 * verdict on the outcome. Measuring runs the samples through two filters, averages their squares
 * over overlapping blocks and drops the quiet blocks. Matching alternates gain and measurement, so
 * its returned figures describe the samples as they were left.
 */
#include "lib/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zvtools {

namespace {

constexpr double PI = 3.14159265358979323846;

// z1 and z2 carry the filter's history from sample to sample, so one instance serves one signal,
// fed in order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0, z2 = 0;
    double run(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting (a high shelf for the head, a high pass), designed for any
// sample rate from their analogue prototypes.
Biquad shelf(int aRate) {
    // The tangent maps the analogue frequency to this sample rate, and dividing by a0 lets run()
    // do without that coefficient.
    const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(PI * f0 / aRate), vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}
Biquad highPass(int aRate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(PI * f0 / aRate), a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// Silence has no logarithm, so it gets the floor of -70. A mean square of 0.01 gives -20.691.
double toLufs(double aMeanSquare) { return aMeanSquare > 0 ? -0.691 + 10.0 * std::log10(aMeanSquare) : -70.0; }

}  // namespace

Loudness measureLoudness(const std::vector<float>& aSamples, int aRate) {
    Loudness out;
    double peak = 0;
    for (float v : aSamples) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    out.peakDb = peak > 0 ? 20.0 * std::log10(peak) : -120.0;
    if (aSamples.empty() || aRate <= 0) return out;
    Biquad s = shelf(aRate), h = highPass(aRate);
    std::vector<double> sq(aSamples.size());
    for (std::size_t i = 0; i < aSamples.size(); ++i) {
        const double y = h.run(s.run(aSamples[i]));
        sq[i] = y * y;
    }
    // Blocks last 0.4 seconds and overlap by three quarters: at 48000 Hz, 19200 samples starting
    // every 4800. A sound no longer than one block is averaged whole.
    const std::size_t block = static_cast<std::size_t>(aRate * 0.4), hop = block / 4;
    std::vector<double> blocks;
    if (sq.size() <= block) {
        double sum = 0;
        for (double v : sq) sum += v;
        blocks.push_back(sum / static_cast<double>(sq.size()));
    } else {
        // Running sums make each block one subtraction. One second at 48000 Hz gives 7 blocks,
        // starting at 0 to 28800; a tail too short for a full block is not counted.
        std::vector<double> prefix(sq.size() + 1, 0);
        for (std::size_t i = 0; i < sq.size(); ++i) prefix[i + 1] = prefix[i] + sq[i];
        for (std::size_t at = 0; at + block <= sq.size(); at += hop)
            blocks.push_back((prefix[at + block] - prefix[at]) / static_cast<double>(block));
    }
    // Averages the energies, not the decibels, of the blocks above the gate; 0 means none passed.
    auto gatedMean = [&](double aGate) {
        double sum = 0;
        std::size_t n = 0;
        for (double b : blocks)
            if (toLufs(b) > aGate) sum += b, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0) return out;
    // The second gate lies 10 below the first result, so pauses don't pull the figure down: -20
    // gives a gate of -30. It never drops under -70.
    out.lufs = toLufs(gatedMean(std::max(-70.0, toLufs(ungated) - 10.0)));
    return out;
}

Loudness matchLoudness(std::vector<float>& aSamples, int aRate, double aTargetLufs, double aCeilingDb) {
    Loudness now = measureLoudness(aSamples, aRate);
    // Near silence is left untouched, as the gain would only raise noise.
    if (now.lufs <= -70.0) return now;
    auto gain = [&](double aDb) {
        const float g = static_cast<float>(std::pow(10.0, aDb / 20.0));
        for (float& v : aSamples) v *= g;
    };
    // The smaller gain wins, so the peak stays within the ceiling. At -30 LUFS with a -6 dB peak,
    // target -16 and ceiling -1, the loudness asks for 14 dB but the peak allows 5.
    gain(std::min(aTargetLufs - now.lufs, aCeilingDb - now.peakDb));
    now = measureLoudness(aSamples, aRate);
    // A sound whose peaks stand far above its body (a crack of thunder) reaches the target only
    // with its peaks rounded off: a few rounds of gain and a soft limiter above half the ceiling,
    // which never lets a sample reach the ceiling.
    const double ceiling = std::pow(10.0, aCeilingDb / 20.0), knee = ceiling * 0.5;
    for (int round = 0; round < 4 && now.lufs < aTargetLufs - 0.5; ++round) {
        // Aims half a unit past the target because the limiter takes some loudness back, in steps
        // of at most 6 dB.
        gain(std::min(aTargetLufs - now.lufs + 0.5, 6.0));
        for (float& v : aSamples) {
            const double x = std::fabs(v);
            // The curve leaves the knee with slope 1, so there is no jump there. With ceiling 1
            // and knee 0.5, a sample of 1.0 becomes about 0.88.
            if (x > knee) v = static_cast<float>(std::copysign(knee + (ceiling - knee) * std::tanh((x - knee) / (ceiling - knee)), v));
        }
        now = measureLoudness(aSamples, aRate);
    }
    return now;
}

// An empty result means a pass. The peak is tested first, so a sound that fails both tests reports
// only its peak.
std::string loudnessVerdict(const Loudness& aMeasured, double aTargetLufs, double aCeilingDb, double aTolerance) {
    char why[160] = "";
    const double off = aMeasured.lufs - aTargetLufs;
    if (aMeasured.peakDb > aCeilingDb + 0.05)
        std::snprintf(why, sizeof why, "peaks at %.1f dBFS, above %.1f dBFS", aMeasured.peakDb, aCeilingDb);
    else if (std::fabs(off) > aTolerance)
        std::snprintf(why, sizeof why, "is %.1f LUFS, %.1f LU %s the target %.1f LUFS", aMeasured.lufs, std::fabs(off),
                      off < 0 ? "under" : "over", aTargetLufs);
    return why;
}

// Each file adds a line to the report, which must not be null, but only the first failure is
// returned.
std::string checkLoudness(const std::vector<LoudnessEntry>& aFiles, double aCeilingDb, double aTolerance,
                          std::string* aReport) {
    std::string failed;
    char line[320];
    for (const LoudnessEntry& f : aFiles) {
        const std::string why = loudnessVerdict(f.measured, f.target, aCeilingDb, aTolerance);
        std::snprintf(line, sizeof line, "%-28s %6.1f LUFS  peak %6.1f dBFS  target %6.1f  %s\n", f.name.c_str(),
                      f.measured.lufs, f.measured.peakDb, f.target, why.empty() ? "ok" : why.c_str());
        *aReport += line;
        if (!why.empty() && failed.empty()) failed = f.name + " " + why;
    }
    return failed;
}

}  // namespace zvtools
