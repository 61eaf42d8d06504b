#pragma once
// effectsc: the pictures of the move effects, the catch throw, the status icons and the talent
// pop-ups (assets effects/<name>.png) and the sixteen effect atlases (assets atlases/<Key>.png and
// <DescriptionKey>.xml), rasterised from the SVG templates of content/effects/ as effects.json
// describes them, checked against what the game asks for, and a contact sheet of all of them.
#include <filesystem>
#include <map>
#include <string>

namespace effectsc {

struct Options {
    std::filesystem::path contentDir;  // content/effects
    std::filesystem::path outDir;      // the assets folder
    std::filesystem::path sheet;       // contact sheet PNG ("" for none)
    std::filesystem::path stamp;
};

// Fills {{name}} placeholders of a template from a table of values; an unknown name fails.
std::string fillTemplate(const std::string& aTemplate, const std::map<std::string, std::string>& aValues,
                         const std::string& aFile, const std::string& aRecord);

void build(const Options& aOptions);

}  // namespace effectsc
