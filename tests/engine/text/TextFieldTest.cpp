/*
 * Drives text fields directly through typeText and pressKey, and through a whole Engine with
 * injected touches, text and keys. Focus is shared between fields: giving it to one takes it from
 * the other, and typed text reaches only the field that holds it. The glyph and vector text tests
 * cover UTF-8 splitting, size caps and a rendering that runs short of memory.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/app/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/text/Fonts.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextField.h"
#include "engine/text/VectorText.h"

TEST(TextFieldTest, TypingHonoursLimitsRestrictionsAndBackspace) {
    eng::TextField f;
    int changes = 0;
    f.addEventListener("change", &f, "t", [&](const eng::Event&) { ++changes; });
    f.setMaxChars(5);
    f.typeText("ab\xC3\xA9");
    EXPECT_EQ(f.text(), "ab\xC3\xA9");
    f.typeText("cdef");
    // The limit counts characters, not bytes: these five take six bytes. The literal is split
    // because "cd" would otherwise be read as more hex digits of the escape.
    EXPECT_EQ(f.text(), "ab\xC3\xA9" "cd");
    // One event for each typeText that changed the text, however many characters it added.
    EXPECT_EQ(changes, 2);
    f.typeText("x");
    EXPECT_EQ(changes, 2);  // full: no change
    f.pressKey(SDLK_BACKSPACE);
    f.pressKey(SDLK_BACKSPACE);
    f.pressKey(SDLK_BACKSPACE);
    // Three presses remove d, c and the two-byte é, which goes as one character.
    EXPECT_EQ(f.text(), "ab");
    f.setRestrict("0123456789");
    f.typeText("a1b2");
    // The restriction filters what is typed and leaves the letters already there.
    EXPECT_EQ(f.text(), "ab12");
    f.setEditable(false);
    f.typeText("3");
    EXPECT_EQ(f.text(), "ab12");
    f.setText("much too long text");
    // setText works on a field that is not editable and skips the digit restriction, but it still
    // cuts to five characters.
    EXPECT_EQ(f.text(), "much ");
    EXPECT_EQ(f.selectionActiveIndex(), 5);
    f.selectRange(1, 99);
    EXPECT_EQ(f.selectionAnchorIndex(), 1);
    EXPECT_EQ(f.selectionActiveIndex(), 5);
}

TEST(TextFieldTest, FocusMovesBetweenFieldsAndReturnEndsTheEntry) {
    eng::TextField a, b;
    std::vector<std::string> seen;
    a.addEventListener("focusIn", &a, "t", [&](const eng::Event&) { seen.push_back("a in"); });
    a.addEventListener("focusOut", &a, "t", [&](const eng::Event&) { seen.push_back("a out"); });
    a.assignFocus();
    b.assignFocus();
    EXPECT_FALSE(a.focused());
    EXPECT_TRUE(b.focused());
    EXPECT_EQ(seen, (std::vector<std::string>{"a in", "a out"}));
    b.pressKey(SDLK_RETURN);
    EXPECT_FALSE(b.focused());
}

TEST(GlyphAtlasTest, SplitsUtf8AndRefusesAMissingFont) {
    // The middle character takes three bytes, so five bytes give three parts.
    EXPECT_EQ(eng::GlyphAtlas::splitUtf8("a\xE2\x80\x99" "b").size(), 3u);
    EXPECT_FALSE(eng::GlyphAtlas::build("x", "/no/such/font.ttf", 52, 0, {"a"}));
    EXPECT_EQ(eng::GlyphAtlas::frameName(7), "g007");
}

TEST(VectorTextTest, EmptyFieldsAndCaps) {
    eng::VectorText t;
    t.setFieldSize(5000, 10);
    EXPECT_EQ(t.fieldWidth(), 2048);
    t.setFieldSize(0, 10);
    EXPECT_EQ(t.renderSurface(), nullptr);
    EXPECT_EQ(t.textWidth(), 0);
    EXPECT_EQ(t.numLines(), 0);
}

TEST(TextFieldTest, ATapFocusesTheFieldAndATouchElsewhereEndsTheEntry) {
    eng::AppOptions o;
    o.width = 200;
    o.height = 100;
    eng::Engine e(o);
    e.root()->addChild(eng::Camera::create(1, 1));
    auto field = eng::TextField::create();
    // On the 200 by 100 screen the field covers x 50 to 150 and y 40 to 60, so a touch at (100,
    // 50) hits it and one at (10, 90) misses.
    field->setViewPort(-50, -10, 100, 20);  // root coordinates: the screen's centre
    e.root()->addChild(field);
    auto touch = [&](double x, double y) {
        e.injectTouch(eng::TouchPhase::Began, x, y);
        e.injectTouch(eng::TouchPhase::Ended, x, y);
    };
    e.injectText("a");
    EXPECT_EQ(field->text(), "") << "typing goes nowhere before the tap";
    touch(100, 50);
    EXPECT_TRUE(field->focused());
    e.injectText("ab");
    EXPECT_EQ(field->text(), "ab");
    touch(10, 90);  // off the field
    EXPECT_FALSE(field->focused());
    e.injectText("c");
    EXPECT_EQ(field->text(), "ab");
    touch(100, 50);
    e.injectKey(SDLK_RETURN);
    EXPECT_FALSE(field->focused());
}

TEST(VectorTextTest, NoMemoryForTheTextLayerGivesAnEmptyPicture) {
#if defined(__SANITIZE_ADDRESS__) || ZV_HAS_ASAN
    GTEST_SKIP() << "address limits do not mix with the sanitizer's shadow memory";
#else
    eng::Fonts::registerFamily("delicious-heavy", std::string(ZV_BIN_DIR) + "/../assets/fonts/delicious-heavy.ttf");
    eng::VectorText t;
    t.setText("Ana");
    // At four bytes a pixel, 2048 * 2048 makes 16 MiB for one picture.
    t.setFieldSize(2048, 2048);
    t.setFormat(eng::TextFormat{"delicious-heavy", 20});
    eng::VectorText warm;  // opens the font before the limit
    warm.setText("Ana");
    warm.setFieldSize(40, 40);
    warm.setFormat(eng::TextFormat{"delicious-heavy", 20});
    SDL_Surface* small = warm.renderSurface();
    ASSERT_TRUE(small);
    SDL_FreeSurface(small);
    // The limit is set in a child process so that it cannot starve the test run itself.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Room for one 16 MiB picture, not for two.
        long kib = 0;
        std::ifstream in("/proc/self/status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmData:", 0) == 0) kib = std::stol(line.substr(7));
        rlimit lim{};
        // The current size plus 24 MiB, turned from KiB into bytes: one 16 MiB picture fits and
        // two, at 32 MiB, do not.
        lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(kib + 24 * 1024) * 1024;
        setrlimit(RLIMIT_DATA, &lim);
        SDL_Surface* s = t.renderSurface();
        // _exit leaves without running the exit handlers inherited from the parent. Status 2 means
        // that no surface came back, which the parent counts as a failure.
        _exit(s ? 0 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the text crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}
