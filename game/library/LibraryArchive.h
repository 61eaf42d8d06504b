#pragma once
// Read-only view of one packed data archive (a ZIP held in memory): entry names in archive order
// and the bytes of one entry, stored or deflated. The species, move and move-animation libraries
// keep one for the whole run and read entries from it lazily.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LibraryArchive {
public:
    virtual ~LibraryArchive() = default;
    // Entry names in archive order.
    virtual const std::vector<std::string>& entryNames() const = 0;
    // Bytes of the entry at a position of entryNames(); none when it cannot be read.
    virtual std::optional<std::string> readEntry(std::size_t index) const = 0;
    // Bytes of the first entry of that name; none when there is none or it cannot be read.
    std::optional<std::string> readEntry(const std::string& name) const;

    // A reader over ZIP bytes held in memory; an archive that cannot be opened gives a reader with
    // no entries (and a trace line).
    static std::shared_ptr<LibraryArchive> fromZipBytes(std::string bytes, const std::string& label = "archive");
    // The packed archives of the app, by their resource keys.
    static std::shared_ptr<LibraryArchive> creatures();
    static std::shared_ptr<LibraryArchive> moves();
    static std::shared_ptr<LibraryArchive> moveAnims();
};
