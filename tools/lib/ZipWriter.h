#pragma once
// A ZIP archive built in memory with libzip, with deterministic bytes: entries in the order they
// are added, every entry stamped 1980-01-01 00:00, fixed file attributes, no extra fields.
// The game reads these archives with the readers of `Assets` (stored or deflated entries).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zvtools {

class ZipWriter {
public:
    enum class Method { Stored, Deflated };

    ZipWriter() = default;

    // Adds an entry. Names are '/'-separated paths inside the archive; a name given twice, or an
    // empty name, throws ContentError naming `sourceFile` and the entry.
    void add(const std::string& name, std::string_view bytes, Method method = Method::Deflated,
             const std::string& sourceFile = "");

    std::size_t size() const { return _entries.size(); }

    // The archive's bytes. Same entries in the same order always give the same bytes.
    std::string finish() const;

    // finish() written with writeFileIfChanged. Returns true when the file was (re)written.
    bool writeTo(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::string name;
        std::string bytes;
        Method method;
    };
    std::vector<Entry> _entries;
};

}  // namespace zvtools
