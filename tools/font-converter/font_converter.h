#pragma once
// Converts a TrueType (or other outline) font into a vector font image: one record per
// character of the wanted set that the font maps, each outline filled with the text
// colour, contours closed, y pointing down. One font unit of the image is 1/100 em.

#include <cstdint>
#include <string>
#include <vector>

namespace font_converter {

// The characters the game's texts and its players' names use: Latin-1, Latin Extended-A
// and -B, Greek, Cyrillic, general punctuation and the euro sign. A face that lacks some
// of them converts without them.
std::vector<uint32_t> DefaultCharacterSet();

// The image bytes, or an empty vector with the reason in error.
std::vector<uint8_t> ConvertFont(const std::string& fontPath, const std::vector<uint32_t>& codes, std::string& error);

}  // namespace font_converter
