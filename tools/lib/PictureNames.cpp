/*
 * Scans C++ source text with regular expressions for quoted picture names and checks such names
 * against an assets folder. Comments are blanked first without changing the text's length, so
 * match positions still lead to the right line. The folder scan runs the text scan on each source
 * file and joins the results into the list that the check for unanswered names takes. A separate
 * check goes through the registry tables and needs no sources.
 */
#include "lib/PictureNames.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "utils/media/Assets.h"

namespace zvtools {

namespace fs = std::filesystem;

namespace {

// The source with its comments blanked out (line breaks kept, so line numbers stay right).
std::string withoutComments(const std::string& s) {
    std::string out = s;
    // A small state machine over the characters. Literals have states of their own so that a "//"
    // inside quotes does not start a comment.
    enum { Code, Line, Block, Str, Chr } st = Code;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i], n = i + 1 < s.size() ? s[i + 1] : '\0';
        switch (st) {
            case Code:
                if (c == '/' && n == '/') st = Line, out[i] = ' ';
                else if (c == '/' && n == '*') st = Block, out[i] = ' ';
                else if (c == '"') st = Str;
                else if (c == '\'') st = Chr;
                break;
            case Line:
                if (c == '\n') st = Code;
                else out[i] = ' ';
                break;
            case Block:
                // Both characters of the end mark are consumed at once; otherwise its slash,
                // followed by another slash, would open a line comment.
                if (c == '*' && n == '/') out[i] = out[i + 1] = ' ', ++i, st = Code;
                else if (c != '\n') out[i] = ' ';
                break;
            case Str:
                // A backslash skips the character after it, so an escaped quote does not end the
                // literal.
                if (c == '\\') ++i;
                else if (c == '"') st = Code;
                break;
            case Chr:
                if (c == '\\') ++i;
                else if (c == '\'') st = Code;
                break;
        }
    }
    return out;
}

int lineAt(const std::string& s, std::size_t pos) {
    return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

}  // namespace

std::vector<PictureNameUse> pictureNamesIn(const std::string& aSource, const std::string& aFile) {
    const std::string src = withoutComments(aSource);
    std::vector<PictureNameUse> out;
    // Literals are identified by the position of their text, not by the text itself, so the same
    // words elsewhere can still count as a picture name. The set must be complete before the main
    // loop, whose patterns match these literals too.
    std::set<std::size_t> made;  // positions of literals that are ids of made textures
    static const std::regex madeId(R"re(solidTexture\s*\(\s*"([^"\\]*)")re");
    for (std::sregex_iterator it(src.begin(), src.end(), madeId), end; it != end; ++it)
        made.insert(static_cast<std::size_t>(it->position(1)));
    // picture("id", "packed"): a texture registered under its own id, made from a packed picture;
    // the id is no picture name, the packed picture is.
    static const std::regex idFromPicture(R"re(\bpicture\s*\(\s*"([^"\\]*)"\s*,\s*"[^"\\]+")re");
    for (std::sregex_iterator it(src.begin(), src.end(), idFromPicture), end; it != end; ++it)
        made.insert(static_cast<std::size_t>(it->position(1)));
    static const std::regex call(
        R"re(\b(?:picture|pictureSprite|getPictureTexture|getPicture|getBitmapClass|getBitmap|plain)\s*\(\s*"([^"\\]+)")re");
    static const std::regex sprite(R"re(\bsetSprite\s*\(\s*"[^"\\]*"\s*,\s*"([^"\\]+)")re");
    // The closing quote in the pattern means the whole literal must be a prefix followed by
    // letters, digits or underscores; "icon_a.png" is not matched.
    static const std::regex named(
        R"re("((?:avatar_|interface_|inter_|icon_|talents?_|battlebg|battleBG|npcicon_|item_|creature_|npcc?_|mainTitle)[A-Za-z0-9_]*)")re");
    // One literal can match two patterns: getBitmap("icon_gold") is found by `call` and by
    // `named`, at the same position, and is counted once. The same name at another position is a
    // further use.
    std::set<std::size_t> seen;
    for (const std::regex* re : {&call, &sprite, &named})
        for (std::sregex_iterator it(src.begin(), src.end(), *re), end; it != end; ++it) {
            const auto pos = static_cast<std::size_t>(it->position(1));
            const std::string name = (*it)[1].str();
            if (made.count(pos) || !seen.insert(pos).second || name.empty() || name.back() == '_') continue;
            out.push_back({name, aFile, lineAt(src, pos)});
        }
    // Matches were gathered pattern by pattern, so sorting by line brings them back to source
    // order. The order within one line is not fixed.
    std::sort(out.begin(), out.end(), [](const PictureNameUse& a, const PictureNameUse& b) { return a.line < b.line; });
    return out;
}

std::vector<PictureNameUse> pictureNamesUnder(const std::vector<fs::path>& aFolders) {
    std::vector<fs::path> files;
    for (const fs::path& dir : aFolders) {
        std::error_code ec;
        // A folder that does not exist is skipped without an error, because the error_code form
        // does not throw.
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const auto ext = e.path().extension();
            if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
        }
    }
    // Directory iteration has no defined order; sorting the paths keeps the result the same from
    // run to run.
    std::sort(files.begin(), files.end());
    std::vector<PictureNameUse> out;
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        auto uses = pictureNamesIn(ss.str(), f.generic_string());
        out.insert(out.end(), uses.begin(), uses.end());
    }
    return out;
}

std::vector<PictureNameUse> unansweredNames(const std::vector<PictureNameUse>& aUses, const fs::path& aAssetsDir) {
    // The map provides the name order, and emplace leaves an existing entry alone, which is how
    // the first use is kept.
    std::map<std::string, PictureNameUse> missing;
    for (const PictureNameUse& u : aUses) {
        std::error_code ec;
        bool answered = false;
        // A registry entry alone is not enough: its file has to exist. Failing that, "sword" would
        // be looked for as items/sword.png and then creatures/sword.png.
        if (auto path = Assets::pathOf(u.name)) answered = fs::is_regular_file(aAssetsDir / *path, ec);
        answered = answered || fs::is_regular_file(aAssetsDir / "items" / (u.name + ".png"), ec) ||
                   fs::is_regular_file(aAssetsDir / "creatures" / (u.name + ".png"), ec);
        if (!answered) missing.emplace(u.name, u);
    }
    std::vector<PictureNameUse> out;
    for (auto& [name, use] : missing) out.push_back(use);
    return out;
}

std::vector<std::string> missingRegistryFiles(const fs::path& aAssetsDir) {
    std::vector<std::string> out;
    // The result follows table order, main table first. Nothing removes duplicates, so a missing
    // entry present in both tables is listed twice.
    for (const auto* table : {&Assets::mainTable(), &Assets::catalogue()})
        for (const Assets::Entry& e : *table) {
            std::error_code ec;
            if (!fs::is_regular_file(aAssetsDir / e.path, ec)) out.push_back(e.key + " (" + e.path + ")");
        }
    return out;
}

}  // namespace zvtools
