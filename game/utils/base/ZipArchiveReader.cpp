/*
 * Opens a ZIP archive from shared memory once, lists its names, and then unpacks single entries on
 * request. A failed open leaves _zip null, which every lookup tests first, so a reader over a bad
 * archive simply finds nothing.
 */
#include "utils/base/ZipArchiveReader.h"

#include <zip.h>

#include "engine/core/Log.h"

ZipArchiveReader::ZipArchiveReader(std::shared_ptr<const std::string> bytes, std::string label)
    : _bytes(std::move(bytes)), _label(std::move(label)) {
    if (!_bytes || _bytes->empty()) {
        eng::trace("ZipArchiveReader: " + _label + ": no archive");
        return;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It reads from these bytes without copying them,
    // so _bytes has to outlive _zip.
    zip_source_t* src = zip_source_buffer_create(_bytes->data(), _bytes->size(), 0, &error);
    if (!src) {
        eng::trace("ZipArchiveReader: " + _label + ": " + zip_error_strerror(&error));
        zip_error_fini(&error);
        return;
    }
    _zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!_zip) {
        eng::trace("ZipArchiveReader: " + _label + ": damaged archive: " + zip_error_strerror(&error));
        // libzip takes over the source only when the open succeeds; after a failure it is still
        // ours to free.
        zip_source_free(src);
        zip_error_fini(&error);
        return;
    }
    zip_error_fini(&error);
    zip_int64_t n = zip_get_num_entries(_zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(_zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // An unreadable name is kept as an empty string so that positions still match the
        // archive's indices.
        _names.emplace_back(name ? name : "");
    }
}

ZipArchiveReader::~ZipArchiveReader() {
    // Discards instead of closing, as there is nothing to write back. This runs before _bytes is
    // released.
    if (_zip) zip_discard(_zip);
}

bool ZipArchiveReader::hasEntry(const std::string& name) const {
    return _zip && !name.empty() && zip_name_locate(_zip, name.c_str(), 0) >= 0;
}

std::optional<std::string> ZipArchiveReader::getEntry(const std::string& name) const {
    if (!_zip || name.empty()) return std::nullopt;
    zip_int64_t index = zip_name_locate(_zip, name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(_zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        eng::trace("ZipArchiveReader: " + _label + ": cannot read entry " + name);
        return std::nullopt;
    }
    // Tested before the buffer is allocated, as the size comes from the archive itself.
    if (st.size > MAX_ENTRY_SIZE) {
        eng::trace("ZipArchiveReader: " + _label + ": entry too large: " + name);
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(_zip, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        eng::trace("ZipArchiveReader: " + _label + ": cannot open entry " + name + ": " + zip_strerror(_zip));
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t got = out.empty() ? 0 : zip_fread(f, out.data(), out.size());
    // A last read must hit the end: anything more than the stated size is a damaged entry.
    char extra;
    // Reaching the end also makes libzip compare the checksum, and a mismatch returns -1. Empty
    // entries are checked this way too.
    zip_int64_t more = zip_fread(f, &extra, 1);
    zip_fclose(f);
    if (got < 0 || static_cast<std::size_t>(got) != out.size() || more != 0) {
        eng::trace("ZipArchiveReader: " + _label + ": damaged entry " + name);
        return std::nullopt;
    }
    return out;
}
