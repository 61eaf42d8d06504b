// packtext: packs or unpacks one text between stdin and stdout.
//   packtext pack | unpack | legacy-pack | legacy-unpack  < in > out
// The result is written as is, without a newline. A bad or missing mode prints the usage and exits
// with 2. Unpacking damaged input writes nothing and exits with 1 (the reason goes to stderr).
#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "utils/base/Compressor.h"

namespace {
int usage() {
    std::fputs("usage: packtext pack|unpack|legacy-pack|legacy-unpack < input > output\n", stderr);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return usage();
    std::string mode = argv[1];
    if (mode != "pack" && mode != "unpack" && mode != "legacy-pack" && mode != "legacy-unpack") return usage();

    std::ios::sync_with_stdio(false);
    std::ostringstream buffer;
    buffer << std::cin.rdbuf();
    std::string input = buffer.str();

    bool traced = false;
    eng::setTraceSink([&](const std::string& line) {
        traced = true;
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    std::string output;
    if (mode == "pack") {
        output = Compressor::Compress(input);
    } else if (mode == "legacy-pack") {
        output = Compressor::LegacyCompress(input);
    } else {
        // Packed text is printable; line breaks around it (as from an editor or echo) are not part of it.
        while (!input.empty() && (input.back() == '\n' || input.back() == '\r')) input.pop_back();
        output = mode == "unpack" ? Compressor::UnCompress(input) : Compressor::LegacyUnCompress(input);
    }
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);
    return traced && output.empty() ? 1 : 0;
}
