#pragma once
// A reader over a ZIP archive held in memory (libzip): entries by name, the bytes of one entry,
// entries stored or deflated. The archive's bytes are shared with the reader, which keeps them for
// as long as it lives. A damaged archive gives an invalid reader (traced); a damaged or missing
// entry gives nothing (traced). Entries larger than MAX_ENTRY_SIZE are refused.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct zip;

class ZipArchiveReader {
public:
    static constexpr std::size_t MAX_ENTRY_SIZE = 64u * 1024u * 1024u;

    // `label` names the archive in trace lines.
    ZipArchiveReader(std::shared_ptr<const std::string> bytes, std::string label = "archive");
    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader&) = delete;
    ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

    bool valid() const { return _zip != nullptr; }
    // Entry names in archive order (directories included, as the archive holds them).
    const std::vector<std::string>& entryNames() const { return _names; }
    std::size_t size() const { return _names.size(); }
    bool hasEntry(const std::string& name) const;
    // The uncompressed bytes of one entry; nothing when the archive lacks it or it cannot be read.
    std::optional<std::string> getEntry(const std::string& name) const;

private:
    std::shared_ptr<const std::string> _bytes;
    std::string _label;
    struct zip* _zip = nullptr;
    std::vector<std::string> _names;
};
