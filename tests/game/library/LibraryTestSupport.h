/*
 * Packs name and content pairs into a zip archive held in memory, in the given order, so that
 * library tests need no files on disk.
 */
#pragma once
// Small archives for the library tests, built in memory.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lib/ZipWriter.h"
#include "utils/base/ZipArchiveReader.h"

inline std::shared_ptr<ZipArchiveReader> makeArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    zvtools::ZipWriter zip;
    for (const auto& [name, bytes] : entries) zip.add(name, bytes);
    return std::make_shared<ZipArchiveReader>(std::make_shared<const std::string>(zip.finish()), "test");
}
