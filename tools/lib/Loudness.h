#pragma once
// Loudness of mono sounds as broadcasters measure it (integrated loudness over K-weighted 400 ms
// blocks, 75 % overlap, absolute gate -70 LUFS and relative gate -10 LU; a sound shorter than one
// block is measured as one block), the sample peak, and the gain that brings a sound to a target
// loudness without letting its peak pass a ceiling.
#include <string>
#include <vector>

namespace zvtools {

struct Loudness {
    double lufs = -70;    // integrated loudness; -70 for silence
    double peakDb = -120;  // sample peak in dBFS
};

Loudness measureLoudness(const std::vector<float>& aSamples, int aRate);

// Scales the samples toward `aTargetLufs`, as far as the peak ceiling (dBFS) allows. Returns the
// loudness the samples have afterwards.
Loudness matchLoudness(std::vector<float>& aSamples, int aRate, double aTargetLufs, double aCeilingDb);

// Whether a measured sound meets its target: within `aTolerance` LU of it, its peak under the
// ceiling. "" when it does, else why not.
std::string loudnessVerdict(const Loudness& aMeasured, double aTargetLufs, double aCeilingDb, double aTolerance);

struct LoudnessEntry {
    std::string name;
    Loudness measured;
    double target;
};
// Adds one report line per file (name, loudness, peak, target, verdict) to `aReport`; returns ""
// when every file meets its target, else the first that does not, with why.
std::string checkLoudness(const std::vector<LoudnessEntry>& aFiles, double aCeilingDb, double aTolerance,
                          std::string* aReport);

}  // namespace zvtools
