// The developer's colour tool: its keys move the pointed-at text's or node's multipliers by their
// step and every key press traces the three, cut to two decimals.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "inter/FontColourChooser.h"

namespace {

eng::AppOptions headless() {
    eng::AppOptions o;
    o.headless = true;
    return o;
}

}  // namespace

TEST(FontColourChooserTest, KeysMoveTheMultipliersAndEachPressIsTraced) {
    eng::Engine engine(headless());
    ASSERT_TRUE(engine.init());
    auto text = eng::TextureFontText::create(nullptr);
    auto node = eng::Node::create();
    FontColourChooser chooser;
    eng::TraceCapture trace;
    chooser.pointAt(text);
    struct Case {
        SDL_Keycode key;
        double red, green, blue;
        const char* line;
    };
    const Case forText[] = {{SDLK_r, 1.2, 1, 1, "RGB Now: 1.2,1,1"},  {SDLK_e, 1, 1, 1, "RGB Now: 1,1,1"},
                            {SDLK_f, 1, 0.8, 1, "RGB Now: 1,0.8,1"},  {SDLK_g, 1, 1, 1, "RGB Now: 1,1,1"},
                            {SDLK_v, 1, 1, 0.8, "RGB Now: 1,1,0.8"},  {SDLK_v, 1, 1, 0.6, "RGB Now: 1,1,0.6"},
                            {SDLK_b, 1, 1, 0.8, "RGB Now: 1,1,0.8"},  {SDLK_x, 1, 1, 0.8, "RGB Now: 1,1,0.8"}};
    for (const Case& c : forText) {
        trace.clear();
        engine.injectKey(c.key);
        EXPECT_NEAR(text->red, c.red, 1e-9);
        EXPECT_NEAR(text->green, c.green, 1e-9);
        EXPECT_NEAR(text->blue, c.blue, 1e-9);
        ASSERT_EQ(trace.lines().size(), 1u);
        EXPECT_EQ(trace.lines()[0], c.line);
    }
    // A node moves by 0.4; the text is let go.
    chooser.pointAt(node);
    engine.injectKey(SDLK_r);
    EXPECT_NEAR(node->red, 1.4, 1e-9);
    EXPECT_NEAR(text->red, 1, 1e-9);
    // Cut, not rounded: 1/3 shows as 0.33, 0.999 as 0.99.
    EXPECT_EQ(FontColourChooser::line(1.0 / 3, 0.999, 2), "RGB Now: 0.33,0.99,2");
    chooser.cleanUp();
    trace.clear();
    engine.injectKey(SDLK_r);
    EXPECT_NEAR(node->red, 1.4, 1e-9);
    EXPECT_TRUE(trace.lines().empty());
}
