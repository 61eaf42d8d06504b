/*
 * Turns one species record into the text of an SVG picture of the creature, seen from the side and
 * facing right. creatureSvg() reads the look and the element types into a Look and hands it to a
 * Painter, whose constructor settles colours and proportions. paint() runs layout() first, because
 * the part methods after it read the body and head geometry it stores. Those methods only return
 * SVG fragments, so the order in which paint() joins them decides what covers what. The same
 * record gives the same text, as all variation comes from a generator seeded by the family number.
 * Errors raised while painting carry no file or record; creatureSvg() adds both.
 */
#include "speciesc/CreatureArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "lib/ContentError.h"

namespace speciesc {
namespace {

// Stroke colour of the whole figure. The same colour is written out again as a number in the
// shadow, pupils, nostrils, shell plates and the dark shade, so a new outline colour has to be
// carried there too.
constexpr const char* kOutline = "#042C43";

// Element palettes (main, accent): Earth, Water, Ice, Air, Fire, Arcane, Electric.
const unsigned kMain[7] = {0x6DAF3C, 0x2F8FE0, 0x8FE3F0, 0xF2E9A0, 0xF2662A, 0x9B4FD1, 0xFFD423};
// Both palettes are indexed by the element number, 0 to 6, so their order must stay in step.
// creatureSvg() rejects numbers outside that range before a Painter indexes these arrays.
const unsigned kAccent[7] = {0x8A5A2B, 0x9ED8FF, 0xFFFFFF, 0xB8D8F8, 0xFFC93C, 0xF07FD8, 0x3A3A48};

// Channels run from 0 to 1. hueShift() can push them slightly outside, which is allowed between
// steps because hex() clamps on output.
struct Rgb {
    double r, g, b;
};
Rgb rgb(unsigned c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }
std::string hex(Rgb c) {
    // Clamping before rounding keeps each channel within 0 to 255, hence two hex digits. The text
    // is then 7 characters and fills the 8-byte buffer exactly with its terminator; a channel of
    // 1.2 comes out as FF.
    auto cl = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", cl(c.r), cl(c.g), cl(c.b));
    return buf;
}
// Linear blend: t = 0 gives a, t = 1 gives b. With t = 0.45 toward white, a channel of 0.2 becomes
// 0.2 + 0.8 * 0.45 = 0.56.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
// Turns the hue by `degrees` (a small shift keeps the element's colour recognisable).
Rgb hueShift(Rgb c, double degrees) {
    double a = degrees * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
    const double k = 1.0 / 3, s3 = std::sqrt(k);
    // Rotation matrix about the grey axis (1, 1, 1) of the RGB cube. Each row sums to 1, so greys
    // stay as they are, and 0 degrees gives the identity.
    double m[3][3] = {{cs + (1 - cs) * k, k * (1 - cs) - s3 * sn, k * (1 - cs) + s3 * sn},
                      {k * (1 - cs) + s3 * sn, cs + k * (1 - cs), k * (1 - cs) - s3 * sn},
                      {k * (1 - cs) - s3 * sn, k * (1 - cs) + s3 * sn, cs + k * (1 - cs)}};
    return {m[0][0] * c.r + m[0][1] * c.g + m[0][2] * c.b, m[1][0] * c.r + m[1][1] * c.g + m[1][2] * c.b,
            m[2][0] * c.r + m[2][1] * c.g + m[2][2] * c.b};
}

// A small deterministic generator for the family's proportions.
struct Dice {
    // The whole state. Draws depend on how many came before, so inserting or reordering a draw
    // changes the looks of existing families.
    unsigned s;
    double next() {
        // Unsigned arithmetic wraps around by definition, so the sequence needs no overflow care.
        s = s * 1103515245u + 12345u;
        // Drops the low 8 bits, which repeat with short periods in a generator of this kind, and
        // keeps the next 16. The result covers 0 to 1 with both ends included.
        return ((s >> 8) & 0xFFFF) / 65535.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
};

// One decimal is enough for the drawing and keeps the text short. Numbers that pass through here
// lose anything finer than 0.1.
std::string f(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The look of one creature as read from the record. "none" makes a part method draw nothing. The
// painter counts on stage being 1 to 3, which creatureSvg() ensures by clamping; sizes and part
// counts grow with it.
struct Look {
    std::string plan, ears = "none", tail = "none", mane = "none", pattern = "none", ornament = "none", eyes = "round";
    int horns = 0, spikes = 0, stage = 1, family = 0;
    bool wings = false;
};

// Paints one creature. The constructor fixes what depends on colours, family and stage, layout()
// fixes the geometry, and the part methods are const and append SVG text. Coordinates are picture
// units with y growing downward, so smaller y is higher up and a positive rotation turns
// clockwise.
class Painter {
public:
    // primary must be 0 to 6; secondary may be -1 for none. A secondary equal to the primary
    // counts as none.
    Painter(const Look& look, int primary, int secondary) : L(look) {
        // Seeded by family alone, so all stages of a family share hue shift and proportions.
        // Family 0 gives seed 17, whose first draw is 11109 / 65535 = 0.1695, hence a hue of -14 +
        // 28 * 0.1695, about -9.3 degrees.
        Dice d{static_cast<unsigned>(look.family * 2654435761u + 17)};
        hue = d.range(-14, 14);
        stretch = d.range(0.9, 1.12);
        headScale = d.range(0.9, 1.12);
        legLen = d.range(0.85, 1.2);
        // Only the main colour is shifted, and belly and dark follow because they are mixed from
        // it. The accent keeps its palette value, so relatives differ in skin and not in fins or
        // wings.
        main = hueShift(rgb(kMain[primary]), hue);
        // A real second element lends its main colour as accent, toned by 15% of its own accent on
        // the next line. Otherwise the primary's accent is used.
        accent = rgb(secondary >= 0 && secondary != primary ? kMain[secondary] : kAccent[primary]);
        if (secondary >= 0 && secondary != primary) accent = mix(accent, rgb(kAccent[secondary]), 0.15);
        // Electric's accent is dark: keep its belly light.
        belly = mix(main, rgb(0xFFFFFF), 0.45);
        dark = mix(main, rgb(0x042C43), 0.28);
        if (primary == 6 && (secondary < 0 || secondary == primary)) accent = rgb(0x3A3A48);
        // Fierce creatures get a slanted brow and, where the plan has a muzzle, a fang. It also
        // overrides sleepy eyes, so a sleepy family wakes up at stage 3.
        fierce = look.stage >= 3 || look.eyes == "angry";
        // Horns multiply only where the record already has some: 2 horns at stage 3 become 2 + 2 =
        // 4.
        extraHorns = look.horns > 0 ? look.stage - 1 : 0;
        // Spikes grow by two per stage: 3 at stage 2 become 3 + 2 = 5. Unlike horns, a stage 3
        // creature without spikes still gets two.
        extraSpikes = look.spikes > 0 ? 2 * (look.stage - 1) : (look.stage == 3 ? 2 : 0);
    }

    std::string paint() {
        // Must precede the part methods, which would otherwise draw from the default geometry. It
        // is also where an unknown plan is raised.
        layout();
        std::string back, body, front;
        // behind the body: tail, far legs, wings
        back += tail();
        back += wingsBack();
        back += legs(true);
        body += torso();
        body += spikes();
        body += pattern();
        front += legs(false);
        front += head();
        front += ornaments();
        // Stage factor for overall size; a fully grown creature fills the layout coordinates
        // unscaled.
        double s = L.stage == 1 ? 0.64 : L.stage == 2 ? 0.82 : 1.0;
        std::ostringstream o;
        o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kPictureSize << "\" height=\"" << kPictureSize
          << "\" viewBox=\"0 0 " << kPictureSize << " " << kPictureSize << "\">";
        // The gradient carries no units attribute, so SVG fits it to the bounding box of each
        // shape that uses it. Every skin ellipse therefore runs from light at its own top to the
        // main colour at its bottom.
        o << "<defs><linearGradient id=\"skin\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\""
          << hex(mix(main, rgb(0xFFFFFF), 0.22)) << "\"/><stop offset=\"1\" stop-color=\"" << hex(main)
          << "\"/></linearGradient></defs>";
        // The shadow lies outside the figure's group, so it takes no outline and must apply the
        // stage factor itself: at stage 1 and stretch 1 its half width is 70 * 0.64 = 44.8.
        o << "<ellipse cx=\"128\" cy=\"" << kGroundY << "\" rx=\"" << f(70 * s * stretch) << "\" ry=\"" << f(8 * s)
          << "\" fill=\"#042C43\" fill-opacity=\"0.18\"/>";
        // Moves the point on the ground at x = 128 to the origin, scales, and moves it back, so
        // small stages shrink toward the ground instead of floating. The stroke settings here are
        // inherited by every part that does not set its own.
        o << "<g transform=\"translate(128 " << kGroundY << ") scale(" << f(s) << ") translate(-128 -" << kGroundY
          << ")\" stroke=\"" << kOutline << "\" stroke-width=\"6\" stroke-linejoin=\"round\" stroke-linecap=\"round\">";
        o << back << body << front << "</g></svg>";
        return o.str();
    }

private:
    // A reference, not a copy: the Look must outlive the Painter and stay unchanged while
    // painting.
    const Look& L;
    double hue, stretch, headScale, legLen;
    Rgb main, accent, belly, dark;
    bool fierce;
    int extraHorns, extraSpikes;
    // layout
    double bx = 118, by = 170, brx = 60, bry = 36;  // torso
    // A radius hr of 0 means there is no separate head and (hx, hy) is only an anchor for a face
    // on the body. Part methods test hr > 0 to pick between skull-based and body-based offsets.
    double hx = 180, hy = 128, hr = 32;             // head
    // legs() and the tentacles reach down to this line, while layout() measures body heights up
    // from a literal 236. Moving kGroundY means changing those formulas as well.
    double groundY = kGroundY;

    std::string skin() const { return "url(#skin)"; }

    // Every known plan sets all of bx, by, brx, bry, hx, hy and hr, so none of the defaults
    // survives.
    void layout() {
        const std::string& p = L.plan;
        if (p == "quadruped") {
            // The body is lifted by the leg length, so longer legs raise the torso and the head
            // that hangs on it. With all factors at 1: by = 236 - 48 - 17 = 171, then hx = 116 +
            // 58.9 = 174.9 and hy = 171 - 34 - 10.85, about 126.2.
            brx = 62 * stretch; bry = 34; by = 236 - 48 * legLen - bry * 0.5; bx = 116;
            hr = 31 * headScale; hx = bx + brx * 0.95; hy = by - bry - hr * 0.35;
        } else if (p == "biped") {
            brx = 42 * stretch; bry = 50; by = 236 - 34 * legLen - bry * 0.8; bx = 124;
            hr = 35 * headScale; hx = bx + 12; hy = by - bry - hr * 0.65;
        } else if (p == "bird") {
            brx = 50 * stretch; bry = 38; by = 236 - 40 * legLen - bry * 0.7; bx = 118;
            hr = 27 * headScale; hx = bx + brx * 0.8; hy = by - bry - hr * 0.3;
        } else if (p == "serpent") {
            // The head position is fixed here and does not follow stretch; torso() bends the neck
            // to end just below it.
            brx = 70 * stretch; bry = 22; by = 214; bx = 112;
            hr = 29 * headScale; hx = 176; hy = 112;
        } else if (p == "fish") {
            // A fish floats: its height depends neither on leg length nor on the ground.
            brx = 68 * stretch; bry = 38; by = 150; bx = 120;
            hr = 0; hx = bx + brx * 0.62; hy = by - 6;
        } else if (p == "insect") {
            brx = 46 * stretch; bry = 28; by = 236 - 42 * legLen - bry * 0.4; bx = 104;
            hr = 24 * headScale; hx = bx + brx + 46; hy = by - 26;
        } else if (p == "blob") {
            brx = 68 * stretch; bry = 54; by = 236 - bry; bx = 128;
            hr = 0; hx = bx + 24; hy = by - 14;
        } else {
            zvtools::fail("", "", "unknown body plan \"" + p + "\"");
        }
    }

    // extra is pasted in as raw attributes and must begin with a space. A stroke given there
    // replaces the one inherited from the group, so " stroke=\"none\"" yields a shape without
    // outline.
    std::string ell(double cx, double cy, double rx, double ry, const std::string& fill, const std::string& extra = "") const {
        return "<ellipse cx=\"" + f(cx) + "\" cy=\"" + f(cy) + "\" rx=\"" + f(rx) + "\" ry=\"" + f(ry) + "\" fill=\"" + fill +
               "\"" + extra + "/>";
    }
    std::string path(const std::string& d, const std::string& fill, const std::string& extra = "") const {
        return "<path d=\"" + d + "\" fill=\"" + fill + "\"" + extra + "/>";
    }

    // ---- parts ----
    std::string torso() const {
        const std::string& p = L.plan;
        std::string s;
        if (p == "serpent") {
            // a coil on the ground rising to the neck
            std::string d = "M" + f(bx - brx) + " " + f(by + 6) + " C" + f(bx - brx) + " " + f(by - 40) + " " + f(bx + 10) + " " +
                            f(by - 46) + " " + f(bx + 20) + " " + f(by - 10) + " C" + f(bx + 30) + " " + f(by + 26) + " " +
                            f(bx + 80) + " " + f(by + 10) + " " + f(hx - 4) + " " + f(hy + 20);
            // One curve is drawn three times, each narrower: outline 44 wide, skin 32, belly
            // stripe 10. What stays visible of the first is a rim of (44 - 32) / 2 = 6 on each
            // side. Arms and several tails use the same trick, so their paths must stay identical
            // between passes.
            s += path(d, "none", " stroke-width=\"44\"");
            s += path(d, "none", " stroke=\"" + hex(main) + "\" stroke-width=\"32\"");
            s += path(d, "none", " stroke=\"" + hex(belly) + "\" stroke-width=\"10\" stroke-opacity=\"0.7\"");
            return s;
        }
        if (p == "fish") {
            s += ell(bx, by, brx, bry, skin());
            s += ell(bx + 6, by + bry * 0.45, brx * 0.72, bry * 0.38, hex(belly), " stroke=\"none\"");
            // fins that grow with the stage
            double fin = 18 + 8 * L.stage;
            s += path("M" + f(bx - 18) + " " + f(by - bry + 4) + " Q" + f(bx) + " " + f(by - bry - fin) + " " + f(bx + 26) + " " +
                          f(by - bry + 2) + " Z",
                      hex(accent));
            s += path("M" + f(bx) + " " + f(by + bry - 6) + " Q" + f(bx - 8) + " " + f(by + bry + fin * 0.7) + " " + f(bx - 26) +
                          " " + f(by + bry - 8) + " Z",
                      hex(accent));
            return s;
        }
        if (p == "insect") {
            // The thorax is drawn second so that it overlaps the front of the abdomen.
            s += ell(bx - brx * 0.55, by + 6, brx * 0.75, bry * 1.05, skin());  // abdomen
            s += ell(bx + brx * 0.45, by - 6, brx * 0.5, bry * 0.85, skin());  // thorax
            return s;
        }
        s += ell(bx, by, brx, bry, skin());
        if (p == "blob") s += ell(bx, by + bry * 0.35, brx * 0.7, bry * 0.45, hex(belly), " stroke=\"none\"");
        return s;
    }

    // Called twice by paint(): the far legs go behind the torso in the dark shade, the near ones
    // in front of it in the main colour. Serpents and blobs have no branch and get no legs.
    std::string legs(bool far) const {
        const std::string& p = L.plan;
        std::string s;
        auto leg = [&](double x, double top, double w, const Rgb& c) {
            // The foot is centred 4 above the ground with a half height of 6, so it dips 2 below
            // the line and appears to stand on it. It is shifted by 0.2 of the leg width toward
            // the front.
            double bottom = groundY - 4;
            s += "<rect x=\"" + f(x - w / 2) + "\" y=\"" + f(top) + "\" width=\"" + f(w) + "\" height=\"" + f(bottom - top) +
                 "\" rx=\"" + f(w / 2) + "\" fill=\"" + hex(c) + "\"/>";
            s += ell(x + w * 0.2, bottom, w * 0.7, 6, hex(c));
        };
        if (p == "quadruped") {
            double w = 18 + 2 * L.stage;
            if (far) {
                leg(bx - brx * 0.55, by, w, dark);
                leg(bx + brx * 0.45, by, w, dark);
            } else {
                leg(bx - brx * 0.7, by + 6, w, main);
                leg(bx + brx * 0.6, by + 6, w, main);
            }
        } else if (p == "biped") {
            double w = 24 + 2 * L.stage;
            if (far) {
                leg(bx - 18, by + bry * 0.4, w, dark);
            } else {
                leg(bx + 16, by + bry * 0.4, w, main);
                // arm with claws reaching forward
                double ax = bx + brx * 0.7, ay = by - bry * 0.2;
                s += path("M" + f(ax - 10) + " " + f(ay - 8) + " Q" + f(ax + 26) + " " + f(ay) + " " + f(ax + 30) + " " + f(ay + 26),
                          "none", " stroke-width=\"22\"");
                s += path("M" + f(ax - 10) + " " + f(ay - 8) + " Q" + f(ax + 26) + " " + f(ay) + " " + f(ax + 30) + " " + f(ay + 26),
                          "none", " stroke=\"" + hex(main) + "\" stroke-width=\"12\"");
            }
        } else if (p == "bird") {
            double top = by + bry * 0.6;
            for (double x : far ? std::vector<double>{bx - 6} : std::vector<double>{bx + 16}) {
                s += path("M" + f(x) + " " + f(top) + " L" + f(x) + " " + f(groundY - 3), "none",
                          " stroke=\"" + hex(mix(accent, rgb(0xF2A23C), 0.5)) + "\" stroke-width=\"7\"");
                s += path("M" + f(x - 10) + " " + f(groundY - 2) + " L" + f(x + 14) + " " + f(groundY - 2), "none",
                          " stroke-width=\"6\"");
            }
        } else if (p == "insect") {
            if (!far) {
                // All six legs are suggested by three near ones; the far call adds nothing.
                for (int i = 0; i < 3; ++i) {
                    double x = bx - 10 + i * 26, top = by + 10;
                    s += path("M" + f(x) + " " + f(top) + " L" + f(x + 10) + " " + f(top + 24) + " L" + f(x + 4) + " " +
                                  f(groundY - 2),
                              "none", " stroke-width=\"6\"");
                }
            }
        } else if (p == "fish") {
            if (!far) {
                // a little pectoral fin
                s += path("M" + f(bx + 24) + " " + f(by + 6) + " q-24 8 -30 26 q22 -4 34 -18 Z", hex(accent));
            }
        }
        return s;
    }

    std::string head() const {
        const std::string& p = L.plan;
        std::string s;
        // Eye radius: a skull of radius 31 gives 9 + 2.48, about 11.5, and a face on the body gets
        // 13.
        double ex, ey, er = 9 + (hr > 0 ? hr * 0.08 : 4);
        // These two plans have no skull, so they leave early, without the skull, the back mane or
        // the cheek patch. Of the manes only the crest can show on them.
        if (p == "fish" || p == "blob") {
            ex = hx + (p == "fish" ? 14 : 10);
            ey = hy - (p == "fish" ? 4 : 10);
            if (p == "fish") {
                s += path("M" + f(bx + brx - 6) + " " + f(by + 8) + " q10 4 14 -2", "none", " stroke-width=\"4\"");
            } else {
                s += path("M" + f(ex - 16) + " " + f(ey + 28) + " q14 12 28 0", "none", " stroke-width=\"5\"");
                // A blob faces the viewer more than the others and gets a second eye, 30 to the
                // left.
                s += eye(ex - 30, ey, er);
            }
            s += ears();
            s += horns();
            s += maneFront();
            s += eye(ex, ey, er);
            return s;
        }
        // Mane and ears come before the skull so that it covers their roots; horns and crest come
        // after it and sit on top.
        s += maneBack();
        s += ears();
        if (p == "serpent" || p == "quadruped") {
            s += ell(hx, hy, hr * 1.1, hr * 0.9, skin());
            s += ell(hx + hr * 0.85, hy + hr * 0.25, hr * 0.55, hr * 0.42, hex(belly));  // snout
            s += ell(hx + hr * 1.3, hy + hr * 0.08, 4, 3.5, hex(rgb(0x042C43)), " stroke=\"none\"");
        } else {
            s += "<circle cx=\"" + f(hx) + "\" cy=\"" + f(hy) + "\" r=\"" + f(hr) + "\" fill=\"" + skin() + "\"/>";
        }
        if (p == "bird") {
            s += path("M" + f(hx + hr * 0.8) + " " + f(hy - 6) + " L" + f(hx + hr * 1.6 + 4 * L.stage) + " " + f(hy + 4) + " L" +
                          f(hx + hr * 0.8) + " " + f(hy + 12) + " Z",
                      hex(rgb(0xF2A23C)));
        } else if (p == "insect") {
            // antennae
            s += path("M" + f(hx + 4) + " " + f(hy - hr + 4) + " q6 -26 24 -30", "none", " stroke-width=\"4\"");
            s += path("M" + f(hx - 8) + " " + f(hy - hr + 4) + " q-2 -26 12 -36", "none", " stroke-width=\"4\"");
            s += "<circle cx=\"" + f(hx + 28) + "\" cy=\"" + f(hy - hr - 26) + "\" r=\"5\" fill=\"" + hex(accent) + "\"/>";
            s += "<circle cx=\"" + f(hx + 4) + "\" cy=\"" + f(hy - hr - 32) + "\" r=\"5\" fill=\"" + hex(accent) + "\"/>";
        } else if (p == "biped") {
            s += ell(hx + hr * 0.55, hy + hr * 0.35, hr * 0.45, hr * 0.32, hex(belly));
            s += ell(hx + hr * 0.9, hy + hr * 0.2, 3.5, 3, hex(rgb(0x042C43)), " stroke=\"none\"");
        }
        if (L.pattern == "patches") s += ell(hx + hr * 0.3, hy - hr * 0.1, hr * 0.36, hr * 0.3, hex(dark), " stroke=\"none\"");
        s += horns();
        s += maneFront();
        double exo = p == "bird" ? hr * 0.35 : hr * 0.32;
        s += eye(hx + exo, hy - hr * 0.15, er);
        if (p == "biped" || p == "quadruped" || p == "serpent") {
            // mouth, with a fang once grown
            double mx = hx + hr * 0.7, my = hy + hr * 0.55;
            s += path("M" + f(mx - 8) + " " + f(my) + " q8 6 16 0", "none", " stroke-width=\"4\"");
            if (fierce) s += path("M" + f(mx + 4) + " " + f(my + 2) + " l3 8 l3 -7 Z", "#FFFFFF", " stroke-width=\"2.5\"");
        }
        return s;
    }

    std::string eye(double x, double y, double r) const {
        std::string s = "<circle cx=\"" + f(x) + "\" cy=\"" + f(y) + "\" r=\"" + f(r) + "\" fill=\"#FFFFFF\" stroke-width=\"4\"/>";
        // The half-circle lid covers the upper half of the white and is drawn before the pupil,
        // which therefore stays visible.
        if (L.eyes == "sleepy" && !fierce) {
            s += path("M" + f(x - r) + " " + f(y) + " A" + f(r) + " " + f(r) + " 0 0 1 " + f(x + r) + " " + f(y) + " Z", hex(main),
                      " stroke-width=\"4\"");
        }
        s += "<circle cx=\"" + f(x + r * 0.3) + "\" cy=\"" + f(y + r * 0.1) + "\" r=\"" + f(r * 0.55) +
             "\" fill=\"#042C43\" stroke=\"none\"/>";
        s += "<circle cx=\"" + f(x + r * 0.45) + "\" cy=\"" + f(y - r * 0.15) + "\" r=\"" + f(r * 0.2) +
             "\" fill=\"#FFFFFF\" stroke=\"none\"/>";
        if (fierce) s += path("M" + f(x - r * 1.1) + " " + f(y - r * 1.25) + " L" + f(x + r * 1.1) + " " + f(y - r * 0.6), "none",
                              " stroke-width=\"5\"");
        return s;
    }

    std::string ears() const {
        // A fish gets no ears whatever its look says.
        if (L.plan == "fish" || L.plan == "serpent" && L.ears == "none") return "";
        std::string s;
        // Anchor behind and above the middle of the head. Without a skull fixed offsets stand in
        // for the radius.
        double x = hx - (hr > 0 ? hr * 0.35 : 20), y = hy - (hr > 0 ? hr * 0.75 : 40);
        const std::string& e = L.ears;
        double g = 1 + 0.12 * (L.stage - 1);
        if (e == "pointed") {
            for (double dx : {-10.0, 14.0})
                s += path("M" + f(x + dx - 12) + " " + f(y + 10) + " L" + f(x + dx) + " " + f(y - 26 * g) + " L" + f(x + dx + 12) + " " +
                              f(y + 8) + " Z",
                          hex(dark));
        } else if (e == "round") {
            for (double dx : {-12.0, 14.0})
                s += "<circle cx=\"" + f(x + dx) + "\" cy=\"" + f(y - 2) + "\" r=\"" + f(11 * g) + "\" fill=\"" + hex(dark) + "\"/>";
        } else if (e == "long") {
            for (double dx : {-10.0, 10.0})
                s += ell(x + dx, y - 20 * g, 8, 24 * g, hex(dark), " transform=\"rotate(" + f(dx * 1.5) + " " + f(x + dx) + " " + f(y) + ")\"");
        } else if (e == "floppy") {
            // The ellipse lies below its pivot, so turning it 35 degrees clockwise swings the ear
            // down and backward.
            s += ell(x - 10, y + 14, 9, 22 * g, hex(dark), " transform=\"rotate(35 " + f(x - 10) + " " + f(y) + ")\"");
        } else if (e != "none") {
            zvtools::fail("", "", "unknown ears \"" + e + "\"");
        }
        return s;
    }

    std::string horns() const {
        // The cap counts the stage bonus too: 3 horns at stage 3 would make 5 and are drawn as 4.
        int n = std::min(4, L.horns + extraHorns);
        if (n <= 0) return "";
        std::string s;
        double topY = hr > 0 ? hy - hr * 0.85 : hy - bry - 2;
        double len = 16 + 7 * L.stage;
        for (int i = 0; i < n; ++i) {
            // Horns stand 13 apart while each extra one pulls the row back by 4, so three sit at
            // offsets -8, 5 and 18 and the group grows mostly forward.
            double x = (hr > 0 ? hx - hr * 0.2 : hx - 20) + i * 13 - (n - 1) * 4;
            s += path("M" + f(x - 7) + " " + f(topY + 6) + " Q" + f(x - 2) + " " + f(topY - len * 0.6) + " " + f(x + 10) + " " +
                          f(topY - len) + " Q" + f(x + 6) + " " + f(topY - len * 0.3) + " " + f(x + 8) + " " + f(topY + 4) + " Z",
                      hex(mix(accent, rgb(0xFFFFFF), 0.35)));
        }
        return s;
    }

    std::string spikes() const {
        int n = L.spikes + extraSpikes;
        if (n <= 0) return "";
        std::string s;
        double len = 14 + 5 * L.stage;
        for (int i = 0; i < n; ++i) {
            // Spreads the spikes evenly and leaves both ends free: two spikes get t = 1/3 and 2/3,
            // hence angles of 0.65 and 0.45 pi, from the rear toward the head.
            double t = (i + 1.0) / (n + 1.0);
            double a = M_PI * (0.85 - 0.6 * t);
            double x = bx + std::cos(a) * brx * 0.95, y = by - std::sin(a) * bry * 0.95;
            // (ox, oy) points outward from the body, with the sign of y turned because y grows
            // downward. The base runs 8 to each side at right angles to it and is pulled in by 2,
            // so no gap opens at the outline.
            double ox = std::cos(a), oy = -std::sin(a);
            s += path("M" + f(x - oy * 8 - ox * 2) + " " + f(y + ox * 8 - oy * 2) + " L" + f(x + ox * len) + " " + f(y + oy * len) +
                          " L" + f(x + oy * 8 - ox * 2) + " " + f(y - ox * 8 - oy * 2) + " Z",
                      hex(accent));
        }
        return s;
    }

    std::string pattern() const {
        const std::string& p = L.pattern;
        std::string s;
        auto soft = " stroke=\"none\" fill-opacity=\"0.75\"";
        if (p == "spots") {
            for (int i = 0; i < 3 + L.stage; ++i) {
                double x = bx - brx * 0.55 + i * brx * 0.36, y = by - bry * 0.3 + ((i % 2) ? 10 : -4);
                s += ell(x, y, 7, 6, hex(accent), soft);
            }
        } else if (p == "stripes") {
            for (int i = 0; i < 3 + L.stage; ++i) {
                double x = bx - brx * 0.5 + i * brx * 0.28;
                s += path("M" + f(x) + " " + f(by - bry * 0.85) + " q6 " + f(bry * 0.5) + " 0 " + f(bry * 0.9), "none",
                          " stroke=\"" + hex(dark) + "\" stroke-width=\"7\"");
            }
        } else if (p == "belly") {
            s += ell(bx + brx * 0.15, by + bry * 0.4, brx * 0.6, bry * 0.45, hex(belly), " stroke=\"none\"");
        } else if (p == "shell") {
            // The arc's horizontal radius is half the distance between its ends, which makes it
            // exactly the upper half of an ellipse, a dome over the back.
            s += path("M" + f(bx - brx * 0.9) + " " + f(by + 4) + " A" + f(brx * 0.9) + " " + f(bry * 1.35) + " 0 0 1 " +
                          f(bx + brx * 0.9) + " " + f(by + 4) + " Z",
                      hex(accent));
            for (int i = -1; i <= 1; ++i)
                s += ell(bx + i * brx * 0.45, by - bry * 0.45, brx * 0.17, bry * 0.3, hex(mix(accent, rgb(0x042C43), 0.2)),
                         " stroke-width=\"3\"");
        } else if (p == "bark") {
            for (int i = 0; i < 3; ++i)
                s += path("M" + f(bx - 14 + i * 14) + " " + f(by - bry * 0.6) + " l-4 " + f(bry * 0.9), "none",
                          " stroke=\"" + hex(rgb(0x8A5A2B)) + "\" stroke-width=\"5\"");
        } else if (p != "none" && p != "patches") {
            zvtools::fail("", "", "unknown pattern \"" + p + "\"");
        }
        // These plans have a light underside by default. It is skipped for the "belly" pattern,
        // which has just painted a larger one.
        if (L.plan == "quadruped" || L.plan == "biped" || L.plan == "bird")
            if (p != "belly") s += ell(bx + brx * 0.25, by + bry * 0.5, brx * 0.45, bry * 0.3, hex(belly), " stroke=\"none\" fill-opacity=\"0.8\"");
        return s;
    }

    // (x, y) is the tail's root and the shape grows to the left by g, which is 1, 1.25 or 1.5 by
    // stage. Most shapes start a little right of the root, inside the body, and the torso drawn
    // later hides the joint.
    std::string tailShape(const std::string& t, double x, double y) const {
        std::string s;
        double g = 1 + 0.25 * (L.stage - 1);
        if (t == "thin") {
            s += path("M" + f(x + 10) + " " + f(y) + " Q" + f(x - 30 * g) + " " + f(y - 10) + " " + f(x - 40 * g) + " " + f(y - 40 * g),
                      "none", " stroke-width=\"16\"");
            s += path("M" + f(x + 10) + " " + f(y) + " Q" + f(x - 30 * g) + " " + f(y - 10) + " " + f(x - 40 * g) + " " + f(y - 40 * g),
                      "none", " stroke=\"" + hex(main) + "\" stroke-width=\"7\"");
        } else if (t == "bushy") {
            s += ell(x - 24 * g, y - 26 * g, 20 * g, 34 * g, hex(main), " transform=\"rotate(-35 " + f(x - 24 * g) + " " + f(y - 26 * g) + ")\"");
            s += ell(x - 34 * g, y - 48 * g, 10 * g, 12 * g, hex(belly), " stroke=\"none\"");
        } else if (t == "flame") {
            // a short tail that burns at its tip
            std::string stem = "M" + f(x + 10) + " " + f(y) + " Q" + f(x - 20 * g) + " " + f(y + 4) + " " + f(x - 28 * g) + " " + f(y - 16 * g);
            s += path(stem, "none", " stroke-width=\"16\"");
            s += path(stem, "none", " stroke=\"" + hex(main) + "\" stroke-width=\"7\"");
            s += flame(x - 30 * g, y - 20 * g, 30 * g);
        } else if (t == "fin") {
            s += path("M" + f(x + 8) + " " + f(y) + " L" + f(x - 40 * g) + " " + f(y - 34 * g) + " Q" + f(x - 28 * g) + " " + f(y) +
                          " " + f(x - 40 * g) + " " + f(y + 34 * g) + " Z",
                      hex(accent));
        } else if (t == "leaf") {
            s += path("M" + f(x + 6) + " " + f(y) + " Q" + f(x - 20) + " " + f(y - 50 * g) + " " + f(x - 46 * g) + " " + f(y - 30 * g) +
                          " Q" + f(x - 20) + " " + f(y - 6) + " " + f(x + 6) + " " + f(y) + " Z",
                      hex(rgb(0x6DAF3C)));
        } else if (t == "bolt") {
            s += path("M" + f(x + 6) + " " + f(y) + " L" + f(x - 22 * g) + " " + f(y - 14 * g) + " L" + f(x - 12 * g) + " " +
                          f(y - 24 * g) + " L" + f(x - 44 * g) + " " + f(y - 48 * g) + " L" + f(x - 20 * g) + " " + f(y - 30 * g) +
                          " L" + f(x - 28 * g) + " " + f(y - 20 * g) + " L" + f(x + 6) + " " + f(y - 8) + " Z",
                      hex(rgb(0xFFD423)));
        } else if (t == "curl") {
            s += path("M" + f(x + 8) + " " + f(y) + " C" + f(x - 40 * g) + " " + f(y + 10) + " " + f(x - 50 * g) + " " + f(y - 50 * g) +
                          " " + f(x - 20 * g) + " " + f(y - 46 * g) + " C" + f(x - 4 * g) + " " + f(y - 44 * g) + " " + f(x - 8 * g) + " " +
                          f(y - 26 * g) + " " + f(x - 22 * g) + " " + f(y - 28 * g),
                      "none", " stroke-width=\"14\"");
            s += path("M" + f(x + 8) + " " + f(y) + " C" + f(x - 40 * g) + " " + f(y + 10) + " " + f(x - 50 * g) + " " + f(y - 50 * g) +
                          " " + f(x - 20 * g) + " " + f(y - 46 * g) + " C" + f(x - 4 * g) + " " + f(y - 44 * g) + " " + f(x - 8 * g) + " " +
                          f(y - 26 * g) + " " + f(x - 22 * g) + " " + f(y - 28 * g),
                      "none", " stroke=\"" + hex(main) + "\" stroke-width=\"6\"");
        } else if (t == "feather" || t == "fan") {
            int n = t == "fan" ? 5 + L.stage : 2 + L.stage;
            double len = (t == "fan" ? 44 : 30) * g;
            for (int i = 0; i < n; ++i) {
                // Angles are in degrees, with 180 pointing straight back. A feather tail at stage
                // 1 has three plumes at 150, 175 and 200; a fan sweeps from 100 to 260 and is
                // raised by 20.
                double a = (t == "fan" ? 100 : 150) + (t == "fan" ? 160.0 : 50.0) * i / std::max(1, n - 1);
                double r = a * M_PI / 180;
                double cx = x + std::cos(r) * len * 0.6, cy = y + std::sin(r) * len * 0.6 - (t == "fan" ? 20 : 0);
                s += ell(cx, cy, len * 0.55, 9, hex(i % 2 ? accent : main), " transform=\"rotate(" + f(a) + " " + f(cx) + " " + f(cy) + ")\"");
                if (t == "fan") s += "<circle cx=\"" + f(x + std::cos(r) * len) + "\" cy=\"" + f(y + std::sin(r) * len - 20) +
                                     "\" r=\"6\" fill=\"" + hex(rgb(0x2F8FE0)) + "\" stroke-width=\"3\"/>";
            }
        } else if (t == "tentacles") {
            for (int i = 0; i < 4; ++i) {
                // Tentacles hang from the underside of the torso and ignore the given root. Their
                // length is worked out so that the tips end 4 above the ground.
                double tx = bx - brx * 0.6 + i * brx * 0.4;
                s += path("M" + f(tx) + " " + f(by + bry * 0.6) + " q-10 20 6 " + f(groundY - by - bry * 0.6 - 4), "none",
                          " stroke-width=\"16\"");
                s += path("M" + f(tx) + " " + f(by + bry * 0.6) + " q-10 20 6 " + f(groundY - by - bry * 0.6 - 4), "none",
                          " stroke=\"" + hex(main) + "\" stroke-width=\"8\"");
            }
        } else if (t != "none") {
            zvtools::fail("", "", "unknown tail \"" + t + "\"");
        }
        return s;
    }

    std::string tail() const {
        // The root is the starting point of the coil drawn by torso(), so the tail continues it.
        if (L.plan == "serpent") return tailShape(L.tail, bx - brx, by + 6);
        // A fish without a named tail still gets a fin.
        if (L.plan == "fish") return tailShape(L.tail == "none" ? "fin" : L.tail, bx - brx + 6, by);
        if (L.plan == "insect") return tailShape(L.tail, bx - brx * 1.2, by + 4);
        return tailShape(L.tail, bx - brx * 0.9, by - bry * 0.2);
    }

    std::string wingsBack() const {
        // A spread wing needs the wings flag on every plan. Birds pass this test without it only
        // to be turned away below, since their folded wing is drawn elsewhere; a bird with the
        // flag shows both.
        if (!L.wings && L.plan != "bird") return "";
        std::string s;
        double g = 1 + 0.25 * (L.stage - 1);
        if (L.plan == "insect") {
            s += ell(bx + 6, by - bry - 20 * g, 20 * g, 42 * g, hex(mix(accent, rgb(0xFFFFFF), 0.5)),
                     " fill-opacity=\"0.75\" transform=\"rotate(-25 " + f(bx + 6) + " " + f(by - bry) + ")\"");
            s += ell(bx - 18, by - bry - 14 * g, 16 * g, 34 * g, hex(mix(accent, rgb(0xFFFFFF), 0.3)),
                     " fill-opacity=\"0.75\" transform=\"rotate(-50 " + f(bx - 18) + " " + f(by - bry) + ")\"");
            return s;
        }
        if (L.plan == "bird") {
            // the folded wing sits on the body; drawn in front by ornaments()
            if (!L.wings) return "";
        }
        double wx = bx - brx * 0.1, wy = by - bry * 0.8;
        s += path("M" + f(wx) + " " + f(wy) + " Q" + f(wx - 40 * g) + " " + f(wy - 70 * g) + " " + f(wx - 70 * g) + " " + f(wy - 56 * g) +
                      " Q" + f(wx - 50 * g) + " " + f(wy - 30 * g) + " " + f(wx - 56 * g) + " " + f(wy - 14 * g) + " Q" + f(wx - 30 * g) +
                      " " + f(wy - 10) + " " + f(wx) + " " + f(wy) + " Z",
                  hex(accent));
        return s;
    }

    // Draws the manes that frame the head from behind; a crest adds nothing here and is left to
    // maneFront().
    std::string maneBack() const {
        const std::string& m = L.mane;
        std::string s;
        double g = 1 + 0.15 * (L.stage - 1);
        if (m == "petal") {
            int n = 8 + 2 * L.stage;
            for (int i = 0; i < n; ++i) {
                double a = 2 * M_PI * i / n;
                double r = (hr > 0 ? hr : 30) * 1.05 * g;
                double cx = hx + std::cos(a) * r, cy = hy + std::sin(a) * r;
                s += ell(cx, cy, 13 * g, 8 * g, hex(accent), " stroke-width=\"4\" transform=\"rotate(" + f(a * 180 / M_PI) + " " + f(cx) + " " + f(cy) + ")\"");
            }
        } else if (m == "hair" || m == "leaves") {
            int n = 4 + L.stage;
            for (int i = 0; i < n; ++i) {
                // Runs from 0.55 to 1.45 pi, where the cosine stays negative, so the tufts follow
                // only the back of the head and leave the face free.
                double a = M_PI * (0.55 + 0.9 * i / std::max(1, n - 1));
                double r = (hr > 0 ? hr : 30) * 1.0;
                double cx = hx + std::cos(a) * r, cy = hy + std::sin(a) * r * 0.9;
                s += ell(cx, cy, 14 * g, 10 * g, hex(m == "leaves" ? rgb(0x6DAF3C) : accent), " stroke-width=\"4\"");
            }
        } else if (m == "hood") {
            s += "<circle cx=\"" + f(hx - 4) + "\" cy=\"" + f(hy - 4) + "\" r=\"" + f(hr * 1.25) + "\" fill=\"" + hex(accent) + "\"/>";
            s += path("M" + f(hx - hr * 1.1) + " " + f(hy - hr * 0.6) + " l-24 -20 l10 30 Z", hex(accent));
        }
        return s;
    }

    // Feathers start 8 apart and turn around one shared point, 14 degrees more each, so they open
    // like a fan: -30, -16 and -2 degrees at stage 1.
    std::string maneFront() const {
        std::string s;
        double g = 1 + 0.2 * (L.stage - 1);
        double topY = hr > 0 ? hy - hr * 0.9 : hy - bry - 2;
        double x = hr > 0 ? hx - 4 : hx - 10;
        if (L.mane == "crest") {
            for (int i = 0; i < 2 + L.stage; ++i)
                s += ell(x - 8 + i * 8, topY - 10 * g, 5, 16 * g, hex(accent), " stroke-width=\"4\" transform=\"rotate(" +
                         f(-30 + i * 14) + " " + f(x) + " " + f(topY) + ")\"");
        }
        return s;
    }

    // (x, y) lies near the base, not in the middle: the outer flame reaches 0.4 of size below it
    // and 1.1 above. Its colours are fixed and ignore the creature's palette. Used by the flame
    // tail and the flame ornament.
    std::string flame(double x, double y, double size) const {
        std::string outer = "M" + f(x) + " " + f(y + size * 0.4) + " C" + f(x - size * 0.7) + " " + f(y) + " " + f(x - size * 0.2) +
                            " " + f(y - size * 0.6) + " " + f(x + size * 0.05) + " " + f(y - size * 1.1) + " C" + f(x + size * 0.2) +
                            " " + f(y - size * 0.6) + " " + f(x + size * 0.75) + " " + f(y - size * 0.3) + " " + f(x) + " " +
                            f(y + size * 0.4) + " Z";
        std::string inner = "M" + f(x) + " " + f(y + size * 0.25) + " C" + f(x - size * 0.35) + " " + f(y) + " " + f(x - size * 0.05) +
                            " " + f(y - size * 0.35) + " " + f(x + size * 0.05) + " " + f(y - size * 0.6) + " C" + f(x + size * 0.12) +
                            " " + f(y - size * 0.3) + " " + f(x + size * 0.4) + " " + f(y - size * 0.1) + " " + f(x) + " " +
                            f(y + size * 0.25) + " Z";
        return path(outer, "#F2662A") + path(inner, "#FFC93C", " stroke=\"none\"");
    }

    // Drawn last, so ornaments lie over the head as well as the body. Their number follows the
    // stage.
    std::string ornaments() const {
        std::string s;
        // a bird's folded wing on its body
        if (L.plan == "bird") {
            double g = 1 + 0.15 * (L.stage - 1);
            s += ell(bx - 8, by - 4, brx * 0.62 * g, bry * 0.55, hex(accent), " transform=\"rotate(-12 " + f(bx) + " " + f(by) + ")\"");
        }
        const std::string& o = L.ornament;
        int n = L.stage;
        double topX = hr > 0 ? hx : hx - 10, topY = hr > 0 ? hy - hr : hy - bry - 4;
        // points along the top of the back, from the tail end toward the head
        auto backPoint = [&](int i, double& x, double& y) {
            // Steps along the upper edge of the torso: 0.78, 0.62 and 0.46 pi for i = 0, 1, 2. The
            // stage limit of 3 keeps i in that range, and a larger one would move on down the
            // front.
            double a = M_PI * (0.78 - 0.16 * i);
            x = bx + std::cos(a) * brx * 0.85;
            y = by - std::sin(a) * bry * 0.95;
        };
        if (o == "flame") {
            for (int i = 0; i < n; ++i) {
                double x, y;
                backPoint(i, x, y);
                s += flame(x, y, 16 + 4 * L.stage);
            }
        } else if (o == "leaf") {
            double x = topX - 6, y = topY - 2;
            for (int i = 0; i < n; ++i) {
                double a = -60 + i * 40;
                s += ell(x + i * 6, y - 12, 7, 16, hex(rgb(0x6DAF3C)), " stroke-width=\"4\" transform=\"rotate(" + f(a) + " " + f(x) + " " + f(y) + ")\"");
            }
        } else if (o == "bolt") {
            for (int i = 0; i < n; ++i) {
                double x = bx - brx * 0.45 + i * 22, y = by + bry * 0.05;
                s += path("M" + f(x) + " " + f(y - 14) + " l10 0 l-6 10 l8 0 l-16 18 l5 -13 l-7 0 Z", hex(rgb(0xFFD423)), " stroke-width=\"3\"");
            }
        } else if (o == "crystal") {
            for (int i = 0; i < n; ++i) {
                double x, y;
                backPoint(i, x, y);
                // Sinks the base into the back so that the crystal seems to grow out of it.
                // Heights rise toward the head: 22, 26, 30.
                y += 6;
                s += path("M" + f(x - 7) + " " + f(y) + " L" + f(x) + " " + f(y - 22 - 4 * i) + " L" + f(x + 7) + " " + f(y) + " Z",
                          hex(rgb(0xC8F4FA)), " stroke-width=\"4\"");
            }
        } else if (o == "star") {
            for (int i = 0; i < n; ++i) {
                double x = topX - 30 + i * 22, y = topY - 18 - (i % 2) * 10;
                std::string d;
                for (int k = 0; k < 10; ++k) {
                    // Ten points 36 degrees apart, starting at the top, alternate between radius
                    // 10 and 4 and give a five-pointed star.
                    double r = k % 2 ? 4.0 : 10.0, a = -M_PI / 2 + k * M_PI / 5;
                    d += (k ? " L" : "M") + f(x + std::cos(a) * r) + " " + f(y + std::sin(a) * r);
                }
                s += path(d + " Z", hex(rgb(0xF07FD8)), " stroke-width=\"3\"");
            }
        } else if (o == "bubbles") {
            for (int i = 0; i < n + 1; ++i)
                s += "<circle cx=\"" + f(topX + 26 + i * 9) + "\" cy=\"" + f(topY - 14 - i * 16) + "\" r=\"" + f(5 + i * 2) +
                     "\" fill=\"#9ED8FF\" fill-opacity=\"0.8\" stroke-width=\"3\"/>";
        } else if (o == "claws") {
            // On a biped this is the end of the arm from legs(); other plans get the claws below
            // and in front of the head's centre.
            double x = L.plan == "biped" ? bx + brx * 0.7 + 30 : hx + (hr > 0 ? hr * 0.6 : 30), y = L.plan == "biped" ? by - bry * 0.2 + 26 : hy + 24;
            double size = 12 + 5 * L.stage;
            s += path("M" + f(x - size * 0.4) + " " + f(y) + " Q" + f(x + size) + " " + f(y - size * 1.2) + " " + f(x + size * 1.2) + " " +
                          f(y + size * 0.2) + " Q" + f(x + size * 0.6) + " " + f(y - size * 0.2) + " " + f(x + size * 0.4) + " " + f(y + size * 0.4) + " Z",
                      hex(accent));
        } else if (o != "none") {
            zvtools::fail("", "", "unknown ornament \"" + o + "\"");
        }
        return s;
    }
};

// A missing key and a value that is not a string both give the fallback without an error, so a
// null "ears" means no ears.
std::string str(const nlohmann::json& j, const char* key, const char* fallback) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
}

}  // namespace

std::string creatureSvg(const nlohmann::json& species, const std::string& file) {
    // Read ahead of the try block because both handlers need it; a record without a name is
    // reported as "?".
    std::string record = species.value("name", std::string("?"));
    try {
        const auto& look = species.at("look");
        Look L;
        L.plan = look.at("plan").get<std::string>();
        // Out-of-range stages are pulled in rather than rejected: 0 becomes 1 and 5 becomes 3.
        // Unlike the names read through str(), a number or flag of the wrong type throws and ends
        // in the second handler.
        L.stage = std::clamp(look.value("stage", 1), 1, 3);
        // Without a family the species id is the seed, which gives the creature proportions of its
        // own.
        L.family = look.value("family", species.value("id", 0));
        L.ears = str(look, "ears", "none");
        L.tail = str(look, "tail", "none");
        L.mane = str(look, "mane", "none");
        L.pattern = str(look, "pattern", "none");
        L.ornament = str(look, "ornament", "none");
        L.eyes = str(look, "eyes", "round");
        L.horns = look.value("horns", 0);
        L.spikes = look.value("spikes", 0);
        L.wings = look.value("wings", false);
        const auto& types = species.at("types");
        // An empty list makes at(0) throw. Elements after the second are ignored.
        int primary = types.at(0).get<int>(), secondary = types.size() > 1 ? types.at(1).get<int>() : -1;
        // This check guards the palette lookups in the Painter, so it has to come before one is
        // constructed. A second element of -1 is accepted and means none.
        if (primary < 0 || primary > 6 || secondary < -1 || secondary > 6) zvtools::fail(file, record, "element out of range");
        Painter p(L, primary, secondary);
        return p.paint();
    } catch (const zvtools::ContentError& e) {
        // Painter errors arrive with empty file and record, so they are raised again here with
        // both. Handlers are tried in order, which is why the specific one stands before the
        // general one.
        zvtools::fail(file, record, e.message());
    } catch (const std::exception& e) {
        zvtools::fail(file, record, std::string("bad look fields: ") + e.what());
    }
}

}  // namespace speciesc
