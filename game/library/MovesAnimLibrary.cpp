/*
 * Indexes the animation archive by lower-case key and unpacks a script when it is first asked for.
 * The constructor only fills the table with entry names; getMoveAnim later replaces a slot's entry
 * name with the finished string, so a slot without an entry name has been dealt with.
 * getMoveAnimsForCategory goes through getMoveAnim and therefore unpacks everything it lists. One
 * library can be live at a time, tracked by ref and _built.
 */
#include "library/MovesAnimLibrary.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/core/Log.h"
#include "utils/media/Assets.h"
#include "utils/base/Compressor.h"
#include "utils/base/ZipArchiveReader.h"

MovesAnimLibrary* MovesAnimLibrary::ref = nullptr;
bool MovesAnimLibrary::_built = false;

namespace {
std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

std::string MovesAnimLibrary::keyForEntry(const std::string& aEntryName) {
    std::string key = lower(aEntryName);
    // For example, AbcDef.xy becomes abcdef. A name of three characters or fewer gives an empty
    // key.
    return key.size() > 3 ? key.substr(0, key.size() - 3) : "";
}

MovesAnimLibrary::MovesAnimLibrary(std::shared_ptr<ZipArchiveReader> aArchive) {
    // A second instance stays empty and inactive, so its destructor leaves ref and _built to the
    // first one.
    if (_built) {
        eng::trace("Moves Library should only be created once!!");
        return;
    }
    auto started = std::chrono::steady_clock::now();
    _built = true;
    _active = true;
    ref = this;
    _archive = aArchive ? std::move(aArchive) : Assets::getMoveAnimsZipFile();
    if (_archive) {
        // Entry names that reduce to the same key share one slot, and the later entry wins.
        for (const auto& entry : _archive->entryNames()) _anims[keyForEntry(entry)] = Slot{entry, ""};
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    eng::trace("Moves anim lib: " + std::to_string(ms));
    dispatchEvent(eng::Event("complete"));
}

MovesAnimLibrary::~MovesAnimLibrary() {
    if (_active && ref == this) {
        ref = nullptr;
        _built = false;
    }
}

std::string MovesAnimLibrary::getMoveAnim(const std::string& aCategory, const std::string& aName) {
    // Category and name are simply joined, so a caller may also pass an empty category and a full
    // key.
    const std::string key = lower(aCategory) + lower(aName);
    auto it = _anims.find(key);
    if (it == _anims.end()) {
        eng::trace("Error getting move  no animation named " + key);
        return "";
    }
    Slot& slot = it->second;
    if (!slot.entry) return slot.anim;
    auto bytes = _archive ? _archive->getEntry(*slot.entry) : std::nullopt;
    // The slot keeps its entry name here, so the next request tries the read again.
    if (!bytes) {
        eng::trace("Error getting move  cannot read entry " + *slot.entry);
        return "";
    }
    const std::string text = Compressor::LegacyUnCompress(*bytes);
    // Cleared before the result is checked, so a script that cannot be unpacked is tried once and
    // afterwards gives the stored empty string.
    slot.entry.reset();
    if (text.empty()) {
        // The move then plays the default hit.
        eng::trace("Error getting move  cannot unpack entry " + key);
        slot.anim = "";
        return "";
    }
    slot.anim = "unc" + text;
    return slot.anim;
}

// The key is used as given, so it must already be the lower-case category plus name. An unknown
// key changes nothing.
void MovesAnimLibrary::deleteMoveAnim(const std::string& aKey) { _anims.erase(aKey); }

std::vector<std::pair<std::string, std::string>> MovesAnimLibrary::getMoveAnimsForCategory(const std::string& aCategory) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string prefix = lower(aCategory);
    std::vector<std::string> keys;
    // Only a match at position 0 counts, so an empty category selects every key.
    for (const auto& [key, slot] : _anims)
        if (key.rfind(prefix, 0) == 0) keys.push_back(key);
    for (const auto& key : keys) {
        std::string anim = getMoveAnim("", key);
        // The script's first comma-separated field is its packed name, found after the unc mark is
        // taken off. Without a comma the whole body is treated as the name. A script that failed
        // to load still gives a pair, with an empty animation string.
        std::string body = anim.rfind("unc", 0) == 0 ? anim.substr(3) : anim;
        auto comma = body.find(',');
        out.emplace_back(Compressor::LegacyUnCompress(body.substr(0, comma)), anim);
    }
    return out;
}
