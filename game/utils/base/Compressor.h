#pragma once
// Packed text: the one text form in which the game stores and sends its structured strings (save
// strings, game data records, error reports). A text is prefixed with a two-character marker,
// written as one AMF3 string value, zlib-compressed at level 9 and Base64-encoded:
//
//   Base64( zlib( 0x06, U29(byteLength << 1 | 1), marker, text ) )
//
// The current form uses the marker "<>"; the older form, still met in the packed archives and
// written by the animation scripts, uses "?*". The format is fixed by data already stored on
// devices and packed into the app, so it is reproduced byte for byte.
//
// Texts are UTF-8. A byte that is not part of a valid UTF-8 sequence stands for the character of
// its own value (U+0080..U+00FF) and is written as that character's UTF-8 form, on the way in as on
// the way out; so UnCompress(Compress(s)) == s for every valid UTF-8 text s that does not start
// with "*" (leading "*" characters are dropped by the reader).
//
// None of the four operations throws. Damaged input makes the readers trace one line and return "".
#include <cstddef>
#include <string>

class Compressor {
public:
    static std::string Compress(const std::string& aString);
    static std::string UnCompress(const std::string& aString);
    static std::string LegacyCompress(const std::string& aString);
    static std::string LegacyUnCompress(const std::string& aString);

    // The length of what UnCompress makes of a text, without keeping it: 0 for a text that does
    // not unpack, aLimit + 1 as soon as it is known to pass aLimit (only a little more than
    // aLimit is ever inflated). Traces nothing: it is the check before a text is used.
    static std::size_t unpackedSize(const std::string& aString, std::size_t aLimit);
};
