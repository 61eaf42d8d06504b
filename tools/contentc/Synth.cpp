/*
 * Turns parsed JSON records into float sample buffers by adding oscillator output, sample by
 * sample, into one vector. synthSound hands each layer to renderLayer, which lengthens the buffer
 * as needed. synthTrack works out bars and buffer size first, then lays lead, bass, pad and drums
 * into that fixed buffer through playNote and drumHit. Both paths pass one Noise generator along
 * by reference, so the order of rendering decides which random values a part receives. Levels are
 * limited by normalise once everything is mixed, and bad records stop the work through fail with
 * the file and record name.
 */
#include "contentc/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "lib/ContentError.h"

namespace contentc {

using nlohmann::json;
using zvtools::fail;

namespace {

constexpr double PI = 3.14159265358979323846;

// 32-bit FNV-1a over the bytes of the name. A hash of 0 is replaced by 1 because the result seeds
// Noise, whose shifts and xors would keep a zero state at zero for good.
std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h ? h : 1;
}

// A xorshift generator. The state must start non-zero; each of the three steps is reversible, so
// it then never reaches zero. Dividing by the largest 32-bit value and stretching gives samples
// from just above -1 up to 1.
struct Noise {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0);
    }
};

enum class Wave { Sine, Square, Saw, Triangle, Noise, Pulse };

// The fallback applies when the record has no "wave" key; a name outside the six known ones is an
// error rather than a silent default.
Wave waveOf(const json& j, const std::string& file, const std::string& record, const char* fallback) {
    std::string w = j.value("wave", std::string(fallback));
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "pulse") return Wave::Pulse;
    if (w == "saw") return Wave::Saw;
    if (w == "triangle") return Wave::Triangle;
    if (w == "noise") return Wave::Noise;
    fail(file, record, "unknown wave \"" + w + "\"");
}

// One oscillator sample at phase (cycles).
float osc(Wave w, double phase, Noise& noise, double duty = 0.5) {
    // Keeps the fraction of the cycle, in [0, 1), so callers can let the phase grow without
    // wrapping it themselves.
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine: return static_cast<float>(std::sin(2 * PI * p));
        case Wave::Square: return p < 0.5 ? 0.8f : -0.8f;
        // Differs from Square in where it flips: a duty of 0.25 is high for the first quarter of
        // the cycle and low for the rest. The other waves ignore duty.
        case Wave::Pulse: return p < duty ? 0.8f : -0.8f;
        case Wave::Saw: return static_cast<float>(2 * p - 1) * 0.8f;
        // Rises from -1 at p = 0 to 1 at p = 0.5, where both halves meet (4 * 0.5 - 1 = 3 - 4 *
        // 0.5), then falls back to -1.
        case Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        // Noise ignores the phase, so frequency, sweep and vibrato have no effect on it. Each call
        // advances the shared generator.
        case Wave::Noise: return noise.next();
    }
    return 0;
}

// A missing key yields the fallback, but a key that is present with another type fails, so a
// quoted number is reported and not replaced. The contains test has to come first, since indexing
// a const json with an absent key is undefined.
double num(const json& j, const char* key, double fallback, const std::string& file, const std::string& record) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) fail(file, record, std::string("\"") + key + "\" must be a number");
    return j[key].get<double>();
}

// Mixes one layer of a sound effect into out.
void renderLayer(const json& layer, std::vector<float>& out, Noise& noise, const std::string& file,
                 const std::string& record) {
    if (!layer.is_object()) fail(file, record, "a layer must be an object");
    Wave wave = waveOf(layer, file, record, "sine");
    double start = num(layer, "start", 0, file, record);
    double length = num(layer, "length", 0.2, file, record);
    // The floors on attack and release keep the envelope divisions below away from zero, even when
    // the record asks for 0.
    double attack = std::max(0.0005, num(layer, "attack", 0.005, file, record));
    double decay = num(layer, "decay", 0, file, record);  // exponential time constant, 0 = none
    double release = std::max(0.002, num(layer, "release", 0.02, file, record));
    double vol = num(layer, "vol", 0.5, file, record);
    double duty = num(layer, "duty", 0.5, file, record);
    double lowpass = num(layer, "lowpass", 0, file, record);
    double highpass = num(layer, "highpass", 0, file, record);
    // A depth of 0 means no vibrato. Once a "vibrato" entry exists, a rate or depth it leaves out
    // takes the defaults 6 and 0.02.
    double vibRate = 0, vibDepth = 0;
    if (layer.contains("vibrato")) {
        vibRate = num(layer["vibrato"], "rate", 6, file, record);
        vibDepth = num(layer["vibrato"], "depth", 0.02, file, record);
    }
    // f0 and f1 are the two ends of the sweep; a single number or note name sets both alike, which
    // holds the pitch steady.
    double f0 = 440, f1 = 440;
    if (layer.contains("freq")) {
        const json& f = layer["freq"];
        if (f.is_number()) f0 = f1 = f.get<double>();
        else if (f.is_array() && f.size() == 2 && f[0].is_number() && f[1].is_number()) {
            f0 = f[0].get<double>();
            f1 = f[1].get<double>();
        } else if (f.is_string()) f0 = f1 = noteFrequency(f.get<std::string>(), file, record);
        else fail(file, record, "\"freq\" must be a number, a note or [from, to]");
    }
    if (length <= 0 || length > 10) fail(file, record, "layer length must be in (0, 10] seconds");
    // The exponential sweep raises f1 / f0 to a power and needs a positive ratio.
    if (f0 <= 0 || f1 <= 0) fail(file, record, "frequencies must be positive");
    bool expSweep = layer.value("sweep", std::string("exp")) == "exp";
    // Notes: a layer may play a sequence "C5:0.1 E5:0.1 G5:0.3", each note re-triggering the envelope.
    struct Note {
        double at, dur, freq;
    };
    // Start times are in seconds from the layer's own "start". For "C5:0.1 E5:0.1 G5:0.3" they
    // come out as 0, 0.1 and 0.2.
    std::vector<Note> notes;
    if (layer.contains("notes")) {
        if (!layer["notes"].is_string()) fail(file, record, "\"notes\" must be a text of NOTE:SECONDS");
        std::istringstream ss(layer["notes"].get<std::string>());
        std::string tok;
        double t = 0;
        while (ss >> tok) {
            auto colon = tok.find(':');
            if (colon == std::string::npos) fail(file, record, "note \"" + tok + "\" lacks :SECONDS");
            // strtod gives 0 when no number follows the colon, so the test below catches
            // unreadable lengths as well as zero and negative ones.
            double d = std::strtod(tok.c_str() + colon + 1, nullptr);
            if (d <= 0) fail(file, record, "note \"" + tok + "\" has no length");
            std::string n = tok.substr(0, colon);
            // A "-" is a rest: it adds no note, yet the time still moves on by its length.
            if (n != "-") notes.push_back({t, d, noteFrequency(n, file, record)});
            t += d;
        }
        length = t + release;
    } else {
        // Without "notes" the whole layer is one note, which is the case that may sweep from f0 to
        // f1.
        notes.push_back({0, length, f0});
    }
    const double rate = SAMPLE_RATE;
    // The filter memory lives outside the note loop, so it carries over from one note of the layer
    // to the next.
    double lpState = 0, hpState = 0, hpPrev = 0;
    // One-pole coefficients from the cutoff in hertz. At 1000 Hz, exp(-2 * PI * 1000 / 22050) is
    // about 0.752, so lpA is about 0.248 and hpA about 0.752. With no lowpass, lpA = 1 makes the
    // filter pass each sample unchanged.
    double lpA = lowpass > 0 ? 1 - std::exp(-2 * PI * lowpass / rate) : 1;
    double hpA = highpass > 0 ? std::exp(-2 * PI * highpass / rate) : 0;
    for (const Note& n : notes) {
        // A "notes" text holding just one note does not count as single: it keeps its own length
        // and pitch and ignores the sweep.
        bool single = notes.size() == 1 && !layer.contains("notes");
        // A single note fades out inside its length. A sequenced note gets the release added after
        // its length, so its tail overlaps the start of the next note.
        double dur = single ? length : n.dur + release;
        auto first = static_cast<std::size_t>(std::lround((start + n.at) * rate));
        auto count = static_cast<std::size_t>(std::lround(dur * rate));
        // Grows the buffer with silence to the end of this note and never shrinks it, so layers
        // may come in any order and a late start leaves a silent gap before it.
        if (out.size() < first + count) out.resize(first + count, 0.0f);
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            double t = i / rate;
            double frac = dur > 0 ? t / dur : 0;
            // Halfway through a sweep from 400 to 100 Hz, the exponential form gives 400 *
            // 0.25^0.5 = 200 Hz, the linear one 250 Hz.
            double freq = single ? (expSweep ? f0 * std::pow(f1 / f0, frac) : f0 + (f1 - f0) * frac) : n.freq;
            // The depth is a share of the pitch: 0.02 at 440 Hz swings between 431.2 and 448.8 Hz.
            if (vibDepth > 0) freq *= 1 + vibDepth * std::sin(2 * PI * vibRate * t);
            // The phase is summed step by step instead of computed as freq * t, so a changing
            // pitch bends the wave without jumps.
            phase += freq / rate;
            double env = std::min(1.0, t / attack);
            if (decay > 0) env *= std::exp(-t / decay);
            // Over the last release seconds the level falls in a line to zero; the max guards
            // against a slightly negative tail from rounding the sample count.
            double tail = dur - t;
            if (tail < release) env *= std::max(0.0, tail / release);
            double s = osc(wave, phase, noise, duty);
            // Both filters run on the raw oscillator, before the envelope, so a filter's memory
            // does not blur the attack or the fade.
            lpState += lpA * (s - lpState);
            s = lpState;
            if (highpass > 0) {
                // A one-pole highpass passes on changes of its input and lets a steady level die
                // away; hpPrev must hold the lowpassed input, not the output.
                double hp = hpA * (hpState + s - hpPrev);
                hpPrev = s;
                hpState = hp;
                s = hp;
            }
            out[first + i] += static_cast<float>(s * env * vol);
        }
    }
}

// Only turns down: a buffer peaking at 1.8 with a limit of 0.9 is halved, while one already under
// the limit keeps its level. Silence is left alone, which also avoids dividing by zero.
void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > peak && m > 0)
        for (float& v : s) v *= peak / m;
}

}  // namespace

// Reads a letter in either case, then sharps and flats in any number, then one octave digit, and
// converts through midi numbers where C4 is 60 and A4 is 69. Bb3 gives 11 - 1 + 48 = 58, about
// 233.1 Hz.
double noteFrequency(const std::string& note, const std::string& file, const std::string& record) {
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G, semitones from C
    if (note.size() < 2) fail(file, record, "bad note \"" + note + "\"");
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') fail(file, record, "bad note \"" + note + "\"");
    int semi = base[letter - 'A'];
    std::size_t i = 1;
    while (i < note.size() && (note[i] == '#' || note[i] == 'b')) semi += note[i++] == '#' ? 1 : -1;
    // The accidental loop may have used up the text, as in "C#", so the end is tested before the
    // character is read.
    if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i])))
        fail(file, record, "bad note \"" + note + "\"");
    int octave = note[i] - '0';
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<float> synthSound(const json& desc, const std::string& file, const std::string& name) {
    if (!desc.is_object()) fail(file, name, "a sound must be an object");
    if (!desc.contains("layers") || !desc["layers"].is_array() || desc["layers"].empty())
        fail(file, name, "a sound needs a non-empty \"layers\" list");
    // One generator serves all layers in turn, so adding, lengthening or moving a noise layer
    // changes the random values the later noise layers get.
    Noise noise{hashName(name)};
    std::vector<float> out;
    for (const json& layer : desc["layers"]) renderLayer(layer, out, noise, file, name);
    // Measured from the mixed buffer, so the latest-ending layer sets the length, with start
    // delays and release tails included.
    double seconds = out.size() / static_cast<double>(SAMPLE_RATE);
    if (seconds < 0.04 || seconds > 1.6)
        fail(file, name, "a sound effect must last 0.05 to 1.5 s (it lasts " + std::to_string(seconds) + " s)");
    normalise(out, static_cast<float>(num(desc, "peak", 0.9, file, name)));
    return out;
}

// ---- music ---------------------------------------------------------------------------------------

namespace {

// The root lies in 0..11 and steps holds seven ascending semitone offsets from it; degreeNote
// relies on there being seven.
struct Scale {
    int root;  // midi note of the key's tonic at octave 0 position (C = 0)
    std::vector<int> steps;
};

Scale scaleOf(const json& d, const std::string& file, const std::string& name) {
    std::string key = d.value("key", std::string("C"));
    std::string mode = d.value("mode", std::string("major"));
    // Reuses the note parser by adding octave 4 to the key and counts semitones from middle C at
    // 261.63 Hz: "A" gives 9, "Bb" gives 10.
    int semi = static_cast<int>(std::lround(12 * std::log2(noteFrequency(key + "4", file, name) / 261.6255653)));
    Scale s;
    // The double modulo brings negative results into range: "Cb" is -1 and becomes 11.
    s.root = (semi % 12 + 12) % 12;
    if (mode == "major") s.steps = {0, 2, 4, 5, 7, 9, 11};
    else if (mode == "minor") s.steps = {0, 2, 3, 5, 7, 8, 10};
    else if (mode == "dorian") s.steps = {0, 2, 3, 5, 7, 9, 10};
    else if (mode == "mixolydian") s.steps = {0, 2, 4, 5, 7, 9, 10};
    else if (mode == "harmonic") s.steps = {0, 2, 3, 5, 7, 8, 11};
    else fail(file, name, "unknown mode \"" + mode + "\"");
    return s;
}

// Midi note of a scale degree (1-based, may exceed 7) at an octave.
int degreeNote(const Scale& s, int degree, int octave, int accidental = 0) {
    int d = degree - 1;
    // Division rounding down, which C++ does not do for negative numbers. Degree 9 gives d = 8,
    // one octave up and index 1; degree 0 gives d = -1, one octave down and index 6, the seventh
    // below the tonic.
    int oct = d >= 0 ? d / 7 : (d - 6) / 7;
    int idx = d - 7 * oct;
    return 12 * (octave + 1 + oct) + s.root + s.steps[static_cast<std::size_t>(idx)] + accidental;
}

double midiFreq(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Case makes no difference: "v" and "V" both give 5. Whether a chord sounds major or minor follows
// from the scale, since its notes are scale degrees.
int romanDegree(const std::string& r, const std::string& file, const std::string& name) {
    std::string u;
    for (char c : r) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const char* romans[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    for (int i = 0; i < 7; ++i)
        if (u == romans[i]) return i + 1;
    fail(file, name, "unknown chord \"" + r + "\"");
}

// A free-standing "|" is dropped, so patterns can be divided for reading without the marks
// counting as steps.
std::vector<std::string> tokens(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream ss(s);
    std::string t;
    while (ss >> t)
        if (t != "|") out.push_back(t);
    return out;
}

struct Voice {
    Wave wave = Wave::Square;
    double vol = 0.2;
    double duty = 0.5;
    double attack = 0.005;
    double decay = 0;  // 0 = sustained
    double release = 0.03;
};

// Wave and volume defaults come from the caller, as they differ per part. The floors on attack and
// release keep playNote from dividing by zero.
Voice voiceOf(const json& j, const std::string& file, const std::string& name, const char* wave, double vol) {
    Voice v;
    v.wave = waveOf(j, file, name, wave);
    v.vol = num(j, "vol", vol, file, name);
    v.duty = num(j, "duty", 0.5, file, name);
    v.attack = std::max(0.001, num(j, "attack", 0.005, file, name));
    v.decay = num(j, "decay", 0, file, name);
    v.release = std::max(0.005, num(j, "release", 0.03, file, name));
    return v;
}

// Adds one note at a fixed pitch, sounding for dur and then fading over the release. Unlike
// renderLayer it never grows the buffer: whatever runs past the end is cut off.
void playNote(std::vector<float>& out, const Voice& v, double freq, double at, double dur, Noise& noise) {
    const double rate = SAMPLE_RATE;
    auto first = static_cast<std::size_t>(std::lround(at * rate));
    auto count = static_cast<std::size_t>(std::lround((dur + v.release) * rate));
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = i / rate;
        double env = std::min(1.0, t / v.attack);
        if (v.decay > 0) env *= std::exp(-t / v.decay);
        // The fade starts after dur and multiplies the decayed level, so a note that has mostly
        // died away fades from where it is.
        if (t > dur) env *= std::max(0.0, 1 - (t - dur) / v.release);
        phase += freq / rate;
        out[first + i] += static_cast<float>(osc(v.wave, phase, noise, v.duty) * env * v.vol);
    }
}

// The kind is 'k' or 's', and anything else sounds as a hat. Like playNote, it drops samples
// beyond the end of the buffer.
void drumHit(std::vector<float>& out, char kind, double at, double vol, Noise& noise) {
    const double rate = SAMPLE_RATE;
    auto first = static_cast<std::size_t>(std::lround(at * rate));
    double len = kind == 'k' ? 0.18 : kind == 's' ? 0.16 : 0.05;
    auto count = static_cast<std::size_t>(len * rate);
    double phase = 0, lp = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = i / rate;
        double s = 0;
        if (kind == 'k') {  // a kick: a fast falling sine
            // The pitch drops from 160 Hz at the start towards 50 Hz; after 0.03 s it is about 90
            // Hz.
            double f = 50 + 110 * std::exp(-t / 0.03);
            phase += f / rate;
            s = std::sin(2 * PI * phase) * std::exp(-t / 0.07);
        } else if (kind == 's') {  // a snare: noise over a short tone
            phase += 190 / rate;
            s = (0.7 * noise.next() + 0.4 * std::sin(2 * PI * phase)) * std::exp(-t / 0.05);
        } else {  // a hat: bright noise
            double n = noise.next();
            // lp follows the slow part of the noise, and subtracting it below leaves the bright
            // part.
            lp += 0.6 * (n - lp);
            s = (n - lp) * std::exp(-t / 0.015);
        }
        out[first + i] += static_cast<float>(s * vol);
    }
}

}  // namespace

// Checks the tempo, length, key and chords first, because every part depends on the bar grid made
// from them. Each part is optional, and all of them add into the same buffer.
std::vector<float> synthTrack(const json& d, const std::string& file, const std::string& name) {
    if (!d.is_object()) fail(file, name, "a track must be an object");
    double bpm = num(d, "bpm", 120, file, name);
    if (bpm < 40 || bpm > 240) fail(file, name, "bpm must be in 40..240");
    double seconds = num(d, "seconds", 64, file, name);
    if (seconds < 50 || seconds > 180) fail(file, name, "a track must last 50 to 180 s");
    Scale scale = scaleOf(d, file, name);
    if (!d.contains("progression") || !d["progression"].is_array() || d["progression"].empty())
        fail(file, name, "a track needs a \"progression\" of chords, one per bar");
    std::vector<int> chords;
    for (const json& c : d["progression"]) {
        if (!c.is_string()) fail(file, name, "chords are roman numerals");
        chords.push_back(romanDegree(c.get<std::string>(), file, name));
    }
    // At 120 bpm a step is 0.125 s and a bar 2 s, so 64 seconds make 32 bars.
    const double step = 60.0 / bpm / 4;  // sixteenth notes
    const double bar = 16 * step;
    // Rounds up to whole bars, so the result can run longer than the seconds asked for but never
    // stops inside a bar.
    const int bars = static_cast<int>(std::ceil(seconds / bar));
    // The extra quarter second leaves room for the releases of the last bar, which playNote would
    // otherwise cut.
    std::vector<float> out(static_cast<std::size_t>(std::ceil(bars * bar * SAMPLE_RATE)) + SAMPLE_RATE / 4, 0.0f);
    Noise noise{hashName(name)};

    // Lead: bars of 16 steps; degrees relative to the key, ' up an octave, , down, b/# accidentals,
    // '.' holds the note before, '-' rests.
    if (d.contains("lead")) {
        const json& L = d["lead"];
        Voice v = voiceOf(L, file, name, "square", 0.2);
        int octave = static_cast<int>(num(L, "octave", 5, file, name));
        if (!L.contains("bars") || !L["bars"].is_array() || L["bars"].empty())
            fail(file, name, "the lead needs \"bars\"");
        std::vector<std::vector<std::string>> patterns;
        for (const json& b : L["bars"]) {
            if (!b.is_string()) fail(file, name, "lead bars are texts");
            auto t = tokens(b.get<std::string>());
            // The grid is fixed at 16 steps, and the loops below index all of them without further
            // checks.
            if (t.size() != 16) fail(file, name, "a lead bar needs 16 steps: \"" + b.get<std::string>() + "\"");
            patterns.push_back(t);
        }
        for (int b = 0; b < bars; ++b) {
            // Patterns repeat when there are more bars than patterns: with four, bar index 5 plays
            // pattern index 1.
            const auto& p = patterns[static_cast<std::size_t>(b) % patterns.size()];
            for (int s = 0; s < 16; ++s) {
                const std::string& tok = p[static_cast<std::size_t>(s)];
                // Holds are counted by the note they follow, so a "." after a rest or at the start
                // of a bar is silent.
                if (tok == "." || tok == "-") continue;
                int acc = 0, oct = 0;
                std::size_t i = 0;
                while (i < tok.size() && (tok[i] == 'b' || tok[i] == '#')) acc += tok[i++] == '#' ? 1 : -1;
                if (i >= tok.size() || !std::isdigit(static_cast<unsigned char>(tok[i])))
                    fail(file, name, "bad lead step \"" + tok + "\"");
                // One digit is the degree. In "b7'" the accidental is -1, the degree 7 and the
                // octave shift +1.
                int deg = tok[i++] - '0';
                for (; i < tok.size(); ++i) oct += tok[i] == '\'' ? 1 : tok[i] == ',' ? -1 : 0;
                // Counts the holds up to the next other token or the bar's end, so a note cannot
                // be held over a bar line: "1 . . -" lasts 3 steps.
                int len = 1;
                while (s + len < 16 && p[static_cast<std::size_t>(s + len)] == ".") ++len;
                // Sounding for 0.9 of the steps separates repeated notes: 3 steps at 120 bpm last
                // 0.3375 s, then the release follows.
                playNote(out, v, midiFreq(degreeNote(scale, deg, octave + oct, acc)), (b * 16 + s) * step,
                         len * step * 0.9, noise);
            }
        }
    }
    // Bass: R root, T third, F fifth, O octave of the bar's chord; '.' hold, '-' rest.
    if (d.contains("bass")) {
        const json& B = d["bass"];
        Voice v = voiceOf(B, file, name, "triangle", 0.35);
        int octave = static_cast<int>(num(B, "octave", 2, file, name));
        auto p = tokens(B.value("pattern", std::string("R . . . R . . . R . . . R . . .")));
        if (p.size() != 16) fail(file, name, "the bass pattern needs 16 steps");
        for (int b = 0; b < bars; ++b) {
            // One chord per bar, starting over when the progression runs out; the pad picks its
            // chords in the same way.
            int root = chords[static_cast<std::size_t>(b) % chords.size()];
            for (int s = 0; s < 16; ++s) {
                const std::string& tok = p[static_cast<std::size_t>(s)];
                if (tok == "." || tok == "-") continue;
                // Third and fifth are counted in scale degrees, so they fit the mode. On chord V,
                // "F" is degree 9, which degreeNote turns into the second degree an octave higher.
                int deg = root;
                int oct = 0;
                if (tok == "T") deg = root + 2;
                else if (tok == "F") deg = root + 4;
                else if (tok == "O") oct = 1;
                else if (tok != "R") fail(file, name, "bad bass step \"" + tok + "\"");
                int len = 1;
                while (s + len < 16 && p[static_cast<std::size_t>(s + len)] == ".") ++len;
                playNote(out, v, midiFreq(degreeNote(scale, deg, octave + oct)), (b * 16 + s) * step,
                         len * step * 0.85, noise);
            }
        }
    }
    // Pad: the bar's triad, held for the whole bar.
    if (d.contains("pad")) {
        const json& P = d["pad"];
        Voice v = voiceOf(P, file, name, "sine", 0.06);
        // Raises the shortest attack and release above what voiceOf allows, so the chords swell in
        // and out.
        v.attack = std::max(v.attack, 0.08);
        v.release = std::max(v.release, 0.15);
        int octave = static_cast<int>(num(P, "octave", 4, file, name));
        for (int b = 0; b < bars; ++b) {
            int root = chords[static_cast<std::size_t>(b) % chords.size()];
            // Stacks every other scale degree: chord VI uses degrees 6, 8 and 10. At 120 bpm the
            // notes hold for 1.84 s, and the shortest release ends them just inside the 2 s bar.
            for (int k = 0; k < 3; ++k)
                playNote(out, v, midiFreq(degreeNote(scale, root + 2 * k, octave)), b * bar, bar * 0.92, noise);
        }
    }
    // Drums: kick, snare and hat lines of 16 steps, 'x' a hit.
    if (d.contains("drums")) {
        const json& D = d["drums"];
        double vol = num(D, "vol", 0.3, file, name);
        for (const char* part : {"kick", "snare", "hat"}) {
            if (!D.contains(part)) continue;
            std::string line = D[part].get<std::string>();
            // Spaces are removed, so hits may be grouped as "x... x... x... x..."; each remaining
            // character is one step.
            line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
            if (line.size() != 16) fail(file, name, std::string("the ") + part + " line needs 16 steps");
            // The first letter of the part's name selects the sound in drumHit, and hats play at
            // half the drum volume.
            for (int b = 0; b < bars; ++b)
                for (int s = 0; s < 16; ++s)
                    if (line[static_cast<std::size_t>(s)] == 'x')
                        drumHit(out, part[0], (b * 16 + s) * step, part[0] == 'h' ? vol * 0.5 : vol, noise);
        }
    }
    // Runs after all parts are mixed, so their balance is kept while the summed peak comes down to
    // 0.85 at most.
    normalise(out, 0.85f);
    // Soft ends so the loop point does not click.
    std::size_t fade = SAMPLE_RATE / 100;
    for (std::size_t i = 0; i < fade && i < out.size(); ++i) {
        // The fade spans 220 samples, about 10 ms. The first and last samples become 0, and those
        // 110 samples in from either end are halved.
        out[i] *= static_cast<float>(i) / fade;
        out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return out;
}

}  // namespace contentc
