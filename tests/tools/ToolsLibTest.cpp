/*
 * Checks the library shared by the content tools: zip archives, file output, pictures, atlases,
 * WAV files and loudness. Most cases make their input in memory, run it through a writer and read
 * the result back, for zips and atlases with the game's own reader. Several build the same thing
 * twice and compare bytes, because equal input must give equal output. The failure cases catch
 * ContentError and look at its file and record, which tell an author where the mistake is.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/app/Engine.h"
#include "lib/AtlasPacker.h"
#include "lib/ContentError.h"
#include "lib/FileOut.h"
#include "lib/Loudness.h"
#include "lib/Picture.h"
#include "lib/Wav.h"
#include "lib/ZipWriter.h"
#include "utils/base/ZipArchiveReader.h"

namespace fs = std::filesystem;
using namespace zvtools;

namespace {
// Returns a new, empty directory under the system's temporary path. The caller removes it when
// done.
fs::path freshDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("zv_tools_" + name + "_" + std::to_string(std::random_device{}()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The rectangle leaves a transparent margin on each side. Drawn at 20x20 it covers x 4 to 11 and y
// 6 to 15, which the picture test relies on, and the margin gives the atlas packer something to
// trim.
const char* kSquare = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">
  <rect x="2" y="3" width="4" height="5" fill="#FF0000"/></svg>)";
}  // namespace

TEST(ZipWriterTest, SameEntriesGiveSameBytesAndReadBack) {
    ZipWriter a, b;
    for (ZipWriter* w : {&a, &b}) {
        w->add("one.txt", "hello hello hello hello", ZipWriter::Method::Deflated);
        // The length is given because the data starts with a zero byte; built from the bare
        // literal, the string would be empty.
        w->add("dir/two.bin", std::string("\0\1\2raw", 6), ZipWriter::Method::Stored);
    }
    std::string bytes = a.finish();
    EXPECT_EQ(bytes, b.finish());
    // finish() can be called again on the same writer and gives the same archive.
    EXPECT_EQ(bytes, a.finish());

    ZipArchiveReader r(std::make_shared<const std::string>(bytes), "test");
    ASSERT_TRUE(r.valid());
    // Names come back in the order they were added, not sorted.
    EXPECT_EQ(r.entryNames(), (std::vector<std::string>{"one.txt", "dir/two.bin"}));
    EXPECT_EQ(r.getEntry("one.txt").value(), "hello hello hello hello");
    EXPECT_EQ(r.getEntry("dir/two.bin").value(), std::string("\0\1\2raw", 6));
    EXPECT_FALSE(r.getEntry("missing").has_value());
    EXPECT_FALSE(r.hasEntry("missing"));
}

TEST(ZipWriterTest, DuplicateOrEmptyNamesFailWithFileAndRecord) {
    ZipWriter w;
    w.add("a", "1");
    // Caught by hand instead of with EXPECT_THROW, because the fields of the error are checked
    // too.
    try {
        w.add("a", "2", ZipWriter::Method::Deflated, "content/x.json");
        FAIL() << "no error";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "content/x.json");
        EXPECT_EQ(e.record(), "a");
        EXPECT_NE(std::string(e.what()).find("content/x.json"), std::string::npos);
    }
    EXPECT_THROW(w.add("", "3"), ContentError);
}

TEST(ZipArchiveReaderTest, DamagedArchivesAndEntriesGiveNothing) {
    EXPECT_FALSE(ZipArchiveReader(std::make_shared<const std::string>("not a zip at all"), "x").valid());
    EXPECT_FALSE(ZipArchiveReader(nullptr, "x").valid());
    ZipWriter w;
    w.add("e", std::string(5000, 'a'));
    std::string bytes = w.finish();
    // A zip keeps its directory at the end, so cutting the second half takes that away while the
    // start still looks like an archive.
    std::string cut = bytes.substr(0, bytes.size() / 2);
    ZipArchiveReader r(std::make_shared<const std::string>(cut), "cut");
    // The reader may refuse the whole archive or just the entry; what it must not do is hand out
    // data.
    EXPECT_FALSE(r.valid() && r.getEntry("e").has_value());
    // Corrupt the compressed data but keep the directory: the entry fails its check.
    std::string bad = bytes;
    // The local header is 30 bytes plus the one-letter name, so byte 40 lies beyond it and the
    // flipped bits spare the header.
    for (std::size_t i = 40; i < 60 && i < bad.size(); ++i) bad[i] = static_cast<char>(bad[i] ^ 0x5A);
    ZipArchiveReader r2(std::make_shared<const std::string>(bad), "bad");
    if (r2.valid()) EXPECT_FALSE(r2.getEntry("e").has_value());
}

TEST(FileOutTest, RewritesOnlyWhenBytesChange) {
    fs::path dir = freshDir("fileout");
    // The folder "sub" does not exist yet, so the first write also has to create it.
    fs::path f = dir / "sub" / "a.txt";
    EXPECT_TRUE(writeFileIfChanged(f, "one"));
    auto t1 = fs::last_write_time(f);
    EXPECT_FALSE(writeFileIfChanged(f, "one"));
    // An unchanged time shows the file was not written again, so build steps that compare times do
    // not rerun for nothing.
    EXPECT_EQ(fs::last_write_time(f), t1);
    EXPECT_TRUE(writeFileIfChanged(f, "two"));
    EXPECT_EQ(readFile(f), "two");
    EXPECT_THROW(readFile(dir / "nope"), ContentError);
    {
        std::ofstream(dir / "bad.json") << "{ broken";
    }
    try {
        readJson(dir / "bad.json");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(e.file().find("bad.json"), std::string::npos);
    }
    fs::remove_all(dir);
}

TEST(PictureTest, SvgIsRasterisedAtTheAskedSizeAndPngRoundTrips) {
    Picture p = rasteriseSvg(kSquare, 20, 20);
    ASSERT_EQ(p->w, 20);
    ASSERT_EQ(p->h, 20);
    // Pixels are ARGB with alpha in the top byte, so the shift by 24 leaves alpha alone: 0xFF is
    // opaque, 0 is clear.
    EXPECT_EQ(pixelAt(p.get(), 6, 8) >> 24, 0xFFu);  // inside the rectangle (scaled x2)
    EXPECT_EQ(pixelAt(p.get(), 1, 1) >> 24, 0u);
    PixelRect r = opaqueBounds(p.get());
    // The rectangle's x 2 and width 4 double to 4 and 8. One pixel of slack allows for soft edges.
    EXPECT_NEAR(r.x, 4, 1);
    EXPECT_NEAR(r.w, 8, 1);

    std::string png = encodePng(p.get());
    // A PNG starts with a byte that is not text, followed by the three letters, hence the offset
    // of 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png, encodePng(p.get()));
    Picture back = decodePicture(png);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(pixelAt(back.get(), x, y), pixelAt(p.get(), x, y));
}

TEST(PictureTest, BrokenSvgFailsNamingTheSource) {
    try {
        rasteriseSvg("no svg here", 8, 8, "content/ui/x.svg", "x");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "content/ui/x.svg");
        EXPECT_EQ(e.record(), "x");
    }
}

TEST(AtlasPackerTest, PacksIntoAPowerOfTwoSheetTheEngineReads) {
    std::vector<AtlasFrameIn> frames;
    // Seven squares with sides 30, 35 and so on up to 60, so the packer has to place unequal
    // sizes.
    for (int i = 0; i < 7; ++i) {
        frames.push_back({"frame" + std::to_string(1000 + i), rasteriseSvg(kSquare, 30 + i * 5, 30 + i * 5)});
    }
    AtlasOptions opt;
    opt.imagePath = "t.png";
    AtlasResult a = packAtlas(std::move(frames), opt, "content/fx/t.json");
    // Subtracting one flips the lowest set bit and those below it, so a power of two shares no bit
    // with its predecessor: 64 & 63 is 0, but 96 & 95 is 64.
    auto pow2 = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
    EXPECT_TRUE(pow2(a.picture->w));
    EXPECT_TRUE(pow2(a.picture->h));
    ASSERT_EQ(a.frames.size(), 7u);
    EXPECT_EQ(a.frames[0].name, "frame1000");  // description keeps the order given
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        const auto& f = a.frames[i];
        EXPECT_TRUE(f.trimmed);
        EXPECT_LE(f.x + f.width, a.picture->w);
        EXPECT_LE(f.y + f.height, a.picture->h);
        for (std::size_t j = i + 1; j < a.frames.size(); ++j) {
            const auto& g = a.frames[j];
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis; touching edges are allowed. Starting j at i + 1 tests each pair once.
            bool apart = f.x + f.width <= g.x || g.x + g.width <= f.x || f.y + f.height <= g.y || g.y + g.height <= f.y;
            EXPECT_TRUE(apart) << f.name << " overlaps " << g.name;
        }
    }
    // The engine's registry reads the description and registers atlas_frame ids.
    eng::Engine engine;
    std::string png = encodePng(a.picture.get());
    auto atlas = engine.textures().createAtlasFromXml("testatlas", png.data(), png.size(), a.xml);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->frames().size(), 7u);
    // The registered id is the atlas name, an underscore and the frame name.
    auto f = engine.textures().get("testatlas_frame1003");
    ASSERT_TRUE(f);
    // The texture reports the frame's frameWidth, not the width of the trimmed area on the sheet.
    EXPECT_EQ(f->width(), a.frames[3].frameWidth);

    // Same frames, same bytes.
    std::vector<AtlasFrameIn> again;
    // The frames are drawn anew because the first list was moved into packAtlas().
    for (int i = 0; i < 7; ++i) again.push_back({"frame" + std::to_string(1000 + i), rasteriseSvg(kSquare, 30 + i * 5, 30 + i * 5)});
    AtlasResult b = packAtlas(std::move(again), opt);
    EXPECT_EQ(b.xml, a.xml);
    EXPECT_EQ(encodePng(b.picture.get()), png);
}

TEST(AtlasPackerTest, FaultsNameTheFrame) {
    std::vector<AtlasFrameIn> frames;
    frames.push_back({"a", makePicture(4, 4)});
    frames.push_back({"a", makePicture(4, 4)});
    try {
        packAtlas(std::move(frames), {}, "content/fx/dup.json");
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_EQ(e.record(), "a");
        EXPECT_EQ(e.file(), "content/fx/dup.json");
    }
    // An empty list of frames is an error too, not an empty sheet.
    EXPECT_THROW(packAtlas({}, {}, "f"), ContentError);
    std::vector<AtlasFrameIn> big;
    big.push_back({"huge", makePicture(300, 300)});
    AtlasOptions small;
    small.maxSize = 256;
    // With trimming off the picture keeps its 300 pixels, which cannot fit on a sheet of at most
    // 256.
    small.trim = false;
    EXPECT_THROW(packAtlas(std::move(big), small, "f"), ContentError);
}

TEST(WavTest, HeaderIsMono16Bit) {
    std::string w = encodeWav({0.0f, 0.5f, -1.5f}, 22050);
    // A 44-byte header, then three samples of two bytes each.
    ASSERT_EQ(w.size(), 44u + 6u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(w.substr(8, 4), "WAVE");
    EXPECT_EQ(static_cast<unsigned char>(w[22]), 1);  // mono
    std::int16_t last;
    // The third sample starts at 44 + 2 * 2 = 48. Copying it out avoids reading a 16-bit value
    // through a char pointer.
    std::memcpy(&last, w.data() + 48, 2);
    EXPECT_EQ(last, -32767);  // clipped
}

TEST(WavTest, ReadsBackWhatItWrites) {
    int rate = 0;
    std::vector<float> back = decodeWav(encodeWav({0.0f, 0.5f, -1.0f}, 22050), &rate);
    EXPECT_EQ(rate, 22050);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_NEAR(back[1], 0.5f, 1e-4);
    // Bad data gives no samples and sets the rate to 0, replacing the 22050 from above. The audio
    // build tests for that 0 to recognise an unusable file.
    EXPECT_EQ(decodeWav("RIFF....WAVEjunk", &rate).size(), 0u);
    EXPECT_EQ(rate, 0);
}

namespace {
// The sample count is the length times the rate, cut to a whole number: 0.2 s at 22050 Hz gives
// 4410 samples.
std::vector<float> sine(double aFreq, double aAmplitude, double aSeconds, int aRate) {
    std::vector<float> s(static_cast<std::size_t>(aSeconds * aRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(aAmplitude * std::sin(2 * M_PI * aFreq * i / aRate));
    return s;
}
}  // namespace

// A full-scale 997 Hz sine reads -3.01 LUFS, whatever the rate; half as loud reads 6 dB less;
// a sound shorter than a 400 ms block is measured whole; silence reads -70.
TEST(LoudnessTest, SinesReadAsTheStandardSays) {
    struct Case {
        int rate;
        double amplitude, seconds, lufs, peakDb;
    };
    // Halving the amplitude takes off 20 * log10(2) = 6.02 dB, so -3.01 becomes -9.03 and the peak
    // goes from 0 to -6.02. The 0.2 s case is the one shorter than a block.
    const Case cases[] = {
        {48000, 1.0, 2.0, -3.01, 0.0}, {22050, 1.0, 2.0, -3.01, 0.0}, {22050, 0.5, 2.0, -9.03, -6.02},
        {22050, 0.5, 0.2, -9.03, -6.02}, {22050, 0.0, 1.0, -70.0, -120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, amplitude " + std::to_string(c.amplitude));
        Loudness l = measureLoudness(sine(997, c.amplitude, c.seconds, c.rate), c.rate);
        EXPECT_NEAR(l.lufs, c.lufs, 0.15);
        EXPECT_NEAR(l.peakDb, c.peakDb, 0.05);
    }
}

// A quiet hum and a crack whose peak stands far above its body both come out at the target,
// their peaks under the ceiling.
TEST(LoudnessTest, MatchingReachesTheTargetUnderTheCeiling) {
    std::vector<float> hum = sine(220, 0.01, 1.0, 22050);
    std::vector<float> crack = sine(300, 0.02, 0.8, 22050);
    // Forty single-sample spikes, 400 samples apart. The last is at 15600, inside the 17640
    // samples of the sound. They lift the peak a lot and the loudness far less, so plain gain up
    // to the target would break the ceiling.
    for (int i = 0; i < 40; ++i) crack[static_cast<std::size_t>(i * 400)] = 0.9f;
    for (auto* s : {&hum, &crack}) {
        Loudness l = matchLoudness(*s, 22050, -16.0, -1.0);
        EXPECT_NEAR(l.lufs, -16.0, 1.0);
        EXPECT_LE(l.peakDb, -1.0 + 1e-6);
    }
}

// The check reports every file and fails the first that is off, by name.
TEST(LoudnessTest, TheCheckFailsAFileThatIsOff) {
    std::string report;
    // With a tolerance of 1, music0 is 0.2 off and passes, quietsound is 6 too quiet, and hotsound
    // has the right loudness but peaks above -1.
    std::vector<LoudnessEntry> files = {{"music0", {-16.2, -3.0}, -16.0},
                                        {"quietsound", {-22.0, -9.0}, -16.0},
                                        {"hotsound", {-16.0, -0.2}, -16.0}};
    std::string failed = checkLoudness(files, -1.0, 1.0, &report);
    EXPECT_NE(failed.find("quietsound"), std::string::npos) << failed;
    EXPECT_NE(report.find("music0"), std::string::npos);
    EXPECT_NE(report.find("hotsound"), std::string::npos);
    EXPECT_NE(report.find("peaks at -0.2 dBFS"), std::string::npos) << report;
    // An empty result means every file passed.
    EXPECT_EQ(checkLoudness({files[0]}, -1.0, 1.0, &report), "");
}
