#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/gfx/Image.h"
#include "engine/gfx/ImageLibrary.h"

TEST(ImageLibrary, AMissingLibraryIsRefusedWithItsNameAndTheInstalledOneDecodesAndWrites) {
    std::string error;
    EXPECT_EQ(eng::ImageLibrary::open("libzv-no-such-image.so.9", error), nullptr);
    EXPECT_NE(error.find("libzv-no-such-image.so.9"), std::string::npos) << error;

    const eng::ImageLibrary* lib = eng::ImageLibrary::shared(error);
    ASSERT_NE(lib, nullptr) << error;
    EXPECT_EQ(eng::ImageLibrary::shared(error), lib);  // opened once
    EXPECT_TRUE(eng::ImageLibrary::opened());

    // A picture written as PNG through the library and decoded back has its pixels.
    SDL_Surface* s = eng::createSurface(3, 2);
    ASSERT_NE(s, nullptr);
    static_cast<Uint32*>(s->pixels)[4] = 0xFF112233;
    const std::string path = testing::TempDir() + "zv_image_library.png";
    ASSERT_TRUE(eng::savePng(s, path));
    SDL_FreeSurface(s);
    SDL_Surface* back = eng::loadImageFile(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(eng::pixelAt(back, 1, 1), 0xFF112233u);
    EXPECT_EQ(eng::pixelAt(back, 0, 0), 0u);
    SDL_FreeSurface(back);
    // Bytes that are no picture fail as SDL_image fails, with its reason.
    const char junk[] = "no picture";
    EXPECT_EQ(eng::imgLoadRw(SDL_RWFromConstMem(junk, sizeof junk), 1), nullptr);
    EXPECT_STRNE(SDL_GetError(), "");
}
