// Answers built to take memory: the decoder's memory stays bounded by the input, and running out
// of memory is a refused answer, never an escaping error.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/net/Amf.h"

// Address limits do not mix with the sanitizer's shadow memory.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_HAS_ASAN 1
#endif
#endif
#ifndef ZV_HAS_ASAN
#define ZV_HAS_ASAN 0
#endif


using namespace eng;

namespace {

std::string u29(std::uint32_t v) {
    std::string out;
    if (v < 0x80) {
        out.push_back(static_cast<char>(v));
    } else if (v < 0x4000) {
        out.push_back(static_cast<char>(0x80 | (v >> 7)));
        out.push_back(static_cast<char>(v & 0x7f));
    } else if (v < 0x200000) {
        out.push_back(static_cast<char>(0x80 | (v >> 14)));
        out.push_back(static_cast<char>(0x80 | ((v >> 7) & 0x7f)));
        out.push_back(static_cast<char>(v & 0x7f));
    } else {
        out.push_back(static_cast<char>(0x80 | (v >> 22)));
        out.push_back(static_cast<char>(0x80 | ((v >> 15) & 0x7f)));
        out.push_back(static_cast<char>(0x80 | ((v >> 8) & 0x7f)));
        out.push_back(static_cast<char>(v & 0xff));
    }
    return out;
}

// An answer packet whose body is the given AMF3 bytes.
std::string packet(const std::string& amf3) {
    std::string p = std::string("\x00\x03\x00\x00\x00\x01", 6);
    const std::string target = "/1/onResult";
    p += std::string(1, '\0') + static_cast<char>(target.size()) + target;
    p += std::string("\x00\x00", 2);
    p += std::string("\xff\xff\xff\xff", 4);
    p += '\x11';
    return p + amf3;
}

// 8 MiB: 32 nested lists, each announcing as many elements as there are bytes left, then nulls.
std::string nestedClaims() {
    const std::size_t total = 8u << 20;
    std::string body;
    for (int level = 0; level < 32; ++level)
        body += "\x09" + u29(static_cast<std::uint32_t>(((total - 4096) << 1) | 1)) + "\x01";
    return packet(body + std::string(total - body.size() - 64, '\x01'));
}

// Records of one-letter member names (each name after the first a one-byte reference).
std::string oneLetterNames(std::size_t bytes) {
    std::string body = "\x09" + u29(static_cast<std::uint32_t>((bytes / 60) << 1 | 1)) + "\x01";
    std::string record = "\x0a\x0b\x01";  // dynamic anonymous record
    record += "\x03" "a\x01";           // "a": null, into the string table
    for (int i = 0; i < 26; ++i) record += std::string("\x00\x01", 2);  // "a" again by reference
    record += "\x01";
    while (body.size() + record.size() < bytes) body += record;
    return packet(body);
}

long vmDataKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmData:", 0) == 0) return std::stol(line.substr(7));
    return 0;
}

}  // namespace

TEST(AmfMemory, ClaimedCountsTakeNoMemoryAheadOfTheElements) {
#if defined(__SANITIZE_ADDRESS__) || ZV_HAS_ASAN
    GTEST_SKIP() << "address limits do not mix with the sanitizer's shadow memory";
#else
    const std::string answer = nestedClaims();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // 256 MiB more than the child has now; the answer is 8 MiB.
        rlimit lim{};
        lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(vmDataKiB() + (256 << 10)) * 1024;
        setrlimit(RLIMIT_DATA, &lim);
        std::vector<amf::Message> messages;
        std::string error;
        try {
            bool ok = amf::decodePacket(answer, messages, error);
            _exit(ok ? 2 : 0);
        } catch (...) {
            _exit(3);
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the decoder did not come back";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the answer was taken, 3: an error escaped";
#endif
}

TEST(AmfMemory, MemberNamesCountAgainstTheValueLimit) {
    std::vector<amf::Message> messages;
    std::string error;
    EXPECT_FALSE(amf::decodePacket(oneLetterNames(1u << 20), messages, error));
    EXPECT_NE(error.find("too many values"), std::string::npos) << error;
}

TEST(AmfMemory, AnOrdinaryAnswerStillDecodes) {
    ValueList table;
    for (int i = 0; i < 300; ++i) {
        ValueList row;
        for (int f = 0; f < 15; ++f) row.emplace_back(f % 2 ? Value("field text") : Value(f));
        table.emplace_back(row);
    }
    std::vector<amf::Message> messages;
    std::string error;
    ASSERT_TRUE(amf::decodePacket(amf::encodePacket({{"/1/onResult", "null", Value(table)}}), messages, error))
        << error;
    EXPECT_EQ(messages[0].body.asList().size(), 300u);
}
