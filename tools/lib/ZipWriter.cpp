/*
 * Collects named entries in memory and turns them into a ZIP archive with libzip. The libzip
 * objects live just for one finish() call, which has libzip write into a memory buffer and then
 * reads that buffer back into a string. The entries themselves are not changed by this, so
 * finish() can be called again.
 */
#include "lib/ZipWriter.h"

#include <zip.h>

#include <memory>
#include <set>

#include "lib/ContentError.h"
#include "lib/FileOut.h"

namespace zvtools {

void ZipWriter::add(const std::string& name, std::string_view bytes, Method method, const std::string& sourceFile) {
    if (name.empty()) fail(sourceFile, name, "archive entry without a name");
    // Both checks come before the entry is stored, so a rejected name leaves the list as it was.
    for (const Entry& e : _entries)
        if (e.name == name) fail(sourceFile, name, "archive entry named twice");
    _entries.push_back(Entry{name, std::string(bytes), method});
}

std::string ZipWriter::finish() const {
    // libzip does not write an archive without entries, so the end record is made by hand: a
    // 4-byte signature and 18 zero bytes.
    if (_entries.empty()) return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) fail("", "", std::string("zip: ") + zip_error_strerror(&error));
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        fail("", "", std::string("zip: ") + zip_error_strerror(&error));
    }
    // The archive takes over the buffer and releases it when closed or discarded. This extra
    // reference keeps it readable afterwards and has to be freed on each path below.
    zip_source_keep(buffer);
    // 1980-01-01 00:00:00 in MS-DOS form: date (0 << 9) | (1 << 5) | 1, time 0.
    const zip_uint16_t dosDate = (1 << 5) | 1;
    auto abort = [&](const std::string& entry) {
        // The message is copied first because its text belongs to the archive that is about to be
        // discarded.
        std::string msg = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        fail("", entry, "zip: " + msg);
    };
    for (const Entry& e : _entries) {
        // The 0 means libzip neither copies nor frees the bytes. It reads them in zip_close, so
        // `_entries` must stay untouched until then.
        zip_source_t* src = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        if (!src) abort(e.name);
        zip_int64_t index = zip_file_add(archive, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // Adding takes over the source only when it succeeds.
            zip_source_free(src);
            abort(e.name);
        }
        auto i = static_cast<zip_uint64_t>(index);
        // The attributes mark a regular file with mode 644, placed in the upper 16 bits. Without a
        // fixed time the bytes would change from run to run.
        if (zip_set_file_compression(archive, i, e.method == Method::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) < 0 ||
            zip_file_set_dostime(archive, i, 0, dosDate, 0) < 0 ||
            zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) < 0)
            abort(e.name);
    }
    if (zip_close(archive) < 0) abort("");

    std::string out;
    if (zip_source_open(buffer) < 0) {
        zip_source_free(buffer);
        fail("", "", "zip: cannot read the archive back");
    }
    char chunk[65536];
    zip_int64_t n;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<std::size_t>(n));
    zip_source_close(buffer);
    zip_source_free(buffer);
    // `n` is 0 at the end of the data and negative on a read error; the buffer is released before
    // either outcome is acted on.
    if (n < 0) fail("", "", "zip: cannot read the archive back");
    return out;
}

bool ZipWriter::writeTo(const std::filesystem::path& path) const { return writeFileIfChanged(path, finish()); }

}  // namespace zvtools
