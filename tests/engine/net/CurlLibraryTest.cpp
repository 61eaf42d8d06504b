/*
 * Opens libcurl at run time, once under a name that does not exist and once through the shared
 * instance, then makes a few calls through its function table.
 */
#include <gtest/gtest.h>

#include "engine/net/CurlLibrary.h"

TEST(CurlLibrary, AMissingLibraryIsRefusedWithItsNameAndTheInstalledOneHasEveryCall) {
    std::string error;
    EXPECT_EQ(eng::CurlLibrary::open("libzv-no-such-curl.so.9", error), nullptr);
    EXPECT_NE(error.find("libzv-no-such-curl.so.9"), std::string::npos) << error;

    const eng::CurlLibrary* lib = eng::CurlLibrary::shared(error);
    ASSERT_NE(lib, nullptr) << error;
    EXPECT_EQ(eng::CurlLibrary::shared(error), lib);  // opened once
    CURL* easy = lib->easyInit();
    ASSERT_NE(easy, nullptr);
    // Setting the URL only stores it; no transfer is started.
    EXPECT_EQ(lib->easySetopt(easy, CURLOPT_URL, "http://127.0.0.1:1/"), CURLE_OK);
    EXPECT_STREQ(lib->easyStrerror(CURLE_OK), "No error");
    lib->easyCleanup(easy);
}
