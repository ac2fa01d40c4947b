#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/letters.h"

namespace vexmal::analysis {

enum class Language { German, French, English };

// "de", "fr", "en".
std::optional<Language> LanguageFromCode(std::string_view code);

constexpr int kBigrams = kLetters * kLetters;
constexpr int kTrigrams = kLetters * kLetters * kLetters;

// Letter statistics of a language written as radio messages (A-Z, X between words): each
// bigram and trigram as a level 0..63, the log of its frequency in quarter steps.
struct LanguageModel {
    double Coincidence = 0;          // index of coincidence of the counted text
    double MeanTrigramLevel = 0;     // what a right decipherment scores per trigram
    double UniformTrigramLevel = 0;  // what letters drawn at random score per trigram
    std::array<std::uint8_t, kBigrams> Bigrams{};
    std::vector<std::uint8_t> Trigrams = std::vector<std::uint8_t>(kTrigrams);

    // The mean trigram level from which a decipherment reads as the language.
    double PlausibleLevel() const;
};

LanguageModel LoadLanguage(Language language);

// Sum of the trigram levels of a text of letters 0..25.
long TrigramScore(const LanguageModel& model, const std::uint8_t* text, int count);
// Mean level per trigram; 0 for texts shorter than three letters.
double MeanTrigramLevel(const LanguageModel& model, const std::uint8_t* text, int count);

}  // namespace vexmal::analysis
