/*
 * Packs one species record and four move records as text, wraps them in two in-memory archives and
 * builds a library from each archive. A record starts as a list of fields that join turns into
 * comma-separated text; Compressor packs that text, storedZip puts it in an archive, and
 * ZipArchiveReader hands it to the library's constructor. Constructing a TinyLibraries runs the
 * whole chain. The object then owns both libraries, so it must be built before the records that
 * need them and outlive their use.
 */
#pragma once
// What the creature and player benchmarks share: a one-species creature library and a four-move
// library, read from ZIPs made in memory, enough for creature records to be built, written and
// read. Header only: every bench/*.cpp is a program of its own.
#include <zlib.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "library/CreatureLibrary.h"
#include "library/MovesLibrary.h"
#include "utils/base/Compressor.h"
#include "utils/base/ZipArchiveReader.h"

namespace benchlib {

// A ZIP of stored entries, enough for the library readers.
inline std::string storedZip(const std::vector<std::pair<std::string, std::string>>& aEntries) {
    std::string out, central;
    // ZIP numbers are little-endian: the low byte goes first, so 0x0021 is written as 21 00. u32
    // reuses this for its low half, then its high half.
    auto u16 = [](std::string& s, unsigned v) { s += char(v & 0xff), s += char((v >> 8) & 0xff); };
    auto u32 = [&](std::string& s, unsigned long v) { u16(s, v & 0xffff), u16(s, (v >> 16) & 0xffff); };
    for (auto& [name, bytes] : aEntries) {
        const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
        // Taken before the local header is appended, because the central directory must point at
        // that header. The first entry gets 0, the second 30 header bytes plus the first entry's
        // name and data lengths.
        const unsigned long offset = out.size();
        u32(out, 0x04034b50), u16(out, 20), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);
        u32(out, crc), u32(out, bytes.size()), u32(out, bytes.size()), u16(out, name.size()), u16(out, 0);
        out += name + bytes;
        u32(central, 0x02014b50), u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0);
        u16(central, 0), u16(central, 0x21), u32(central, crc), u32(central, bytes.size());
        u32(central, bytes.size()), u16(central, name.size()), u16(central, 0), u16(central, 0);
        u16(central, 0), u16(central, 0), u32(central, 0), u32(central, offset);
        central += name;
    }
    // The directory can be appended only after the last entry; its start and size go into the end
    // record, from which a reader finds it.
    const unsigned long cdOffset = out.size();
    out += central;
    u32(out, 0x06054b50), u16(out, 0), u16(out, 0), u16(out, aEntries.size()), u16(out, aEntries.size());
    u32(out, central.size()), u32(out, cdOffset), u16(out, 0);
    return out;
}

// Puts a comma before every field but the first; an empty list gives an empty string. Nothing is
// escaped, so a comma inside a field would shift all later fields by one.
inline std::string join(const std::vector<std::string>& aFields) {
    std::string s;
    for (std::size_t i = 0; i < aFields.size(); ++i) s += (i ? "," : "") + aFields[i];
    return s;
}

// Species 1 ("Dandylion") learning moves 1, 2, 5 and 9, and those four moves; traces quietened.
struct TinyLibraries {
    TinyLibraries() {
        eng::setTraceQuiet(true);
        // Fields are told apart by position only, so empty ones must stay in place. The nested
        // move list is packed on its own first, which keeps its commas from counting as separators
        // here.
        const std::string species = Compressor::Compress(join(
            {"1", "Dandylion", "", "0", "50", "50", "40", "45", "35", "30", "100", "40", "60", "55", "3", "2", "2",
             "2", "2", "2", "0", "2", "2", "2", "60", "0", "-1", "0", "0",
             Compressor::Compress("1,1,2,1,5,5,9,9"), "0", "0.001", "0", "1", "0", "", "", "", "", "128", "0", "0",
             "0", "0", "0", "0"}));
        std::vector<std::pair<std::string, std::string>> moveEntries;
        for (auto [id, name, pp] : std::vector<std::tuple<int, std::string, int>>{
                 {1, "Tackle", 10}, {2, "Pounce", 20}, {5, "Scratch", 25}, {9, "Jab", 5}}) {
            moveEntries.emplace_back(
                name + ".xml",
                Compressor::Compress(join({std::to_string(id), Compressor::Compress(name), Compressor::Compress("A move."),
                                           "0", std::to_string(pp), "40", "0.9", "0", "hit", "0", "0", "0", "0", "0",
                                           "0", "0", "0", "0", "1", "1", "1", "1", "1", "1", "1", "0", "1", "1", "1",
                                           "0", "1", "0"})));
        }
        creatures = std::make_unique<CreatureLibrary>(
            false, true,
            std::make_shared<ZipArchiveReader>(
                std::make_shared<const std::string>(storedZip({{"../../creatures/Dandylion.xml", species}}))));
        moves = std::make_unique<MovesLibrary>(
            false, std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(storedZip(moveEntries))));
    }
    std::unique_ptr<CreatureLibrary> creatures;
    std::unique_ptr<MovesLibrary> moves;
};

}  // namespace benchlib
