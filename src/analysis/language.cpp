/*
 * Turns letter statistics compiled in as digit strings into a language model and scores letter
 * texts with it. LoadLanguage picks one table set, decodes both strings to a byte per bigram or
 * trigram and derives the uniform mean from the decoded trigrams. The scoring functions then only
 * read the model.
 */
#include "analysis/language.h"

#include <string>

namespace vexmal::analysis {
namespace {

struct EncodedTable {
    double Coincidence;
    double MeanTrigramLevel;
    const char* Bigrams;
    const char* Trigrams;
};

// Counted by tools/letter_statistics.py from the manual pages Debian ships in each language.
constexpr EncodedTable kGerman =
#include "analysis/tables/de.inc"
    ;
constexpr EncodedTable kFrench =
#include "analysis/tables/fr.inc"
    ;
constexpr EncodedTable kEnglish =
#include "analysis/tables/en.inc"
    ;

// Six bits a digit in base64 order: 'A' is 0, 'a' 26, '0' 52 and '+' 62; any other character gives
// 63.
int DigitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    return c == '+' ? 62 : 63;
}

template <typename Table>
void Decode(const char* digits, Table& table) {
    // The table must already have its full size; entries past the end of a shorter string keep
    // their level.
    for (std::size_t i = 0; i < table.size() && digits[i] != '\0'; ++i) {
        table[i] = static_cast<std::uint8_t>(DigitValue(digits[i]));
    }
}

}  // namespace

std::optional<Language> LanguageFromCode(std::string_view code) {
    if (code == "de") return Language::German;
    if (code == "fr") return Language::French;
    if (code == "en") return Language::English;
    return std::nullopt;
}

// With a uniform mean of 10 and a language mean of 30 the bar lies at 26.
double LanguageModel::PlausibleLevel() const {
    // Hill climbing lifts a wrong key's text well above letters drawn at random; a right key
    // on a short or partly wrong text stays close to the language's own mean.
    return UniformTrigramLevel + 0.8 * (MeanTrigramLevel - UniformTrigramLevel);
}

LanguageModel LoadLanguage(Language language) {
    const EncodedTable& encoded = language == Language::French    ? kFrench
                                  : language == Language::English ? kEnglish
                                                                  : kGerman;
    LanguageModel model;
    model.Coincidence = encoded.Coincidence;
    model.MeanTrigramLevel = encoded.MeanTrigramLevel;
    Decode(encoded.Bigrams, model.Bigrams);
    Decode(encoded.Trigrams, model.Trigrams);
    long sum = 0;
    for (std::uint8_t level : model.Trigrams) sum += level;
    // Each trigram counts once whatever its frequency, as letters drawn at random would have it.
    model.UniformTrigramLevel = static_cast<double>(sum) / kTrigrams;
    return model;
}

long TrigramScore(const LanguageModel& model, const std::uint8_t* text, int count) {
    long score = 0;
    for (int i = 0; i + 2 < count; ++i) {
        // The index is a three-digit number in base 26: letters 0, 1, 2 give (0 * 26 + 1) * 26 + 2
        // = 28. A letter above 25 would read a wrong entry or run past the table.
        score += model.Trigrams[(text[i] * kLetters + text[i + 1]) * kLetters + text[i + 2]];
    }
    return score;
}

double MeanTrigramLevel(const LanguageModel& model, const std::uint8_t* text, int count) {
    if (count < 3) return 0;
    // A text of count letters holds count - 2 trigrams, at least one after the test above.
    return static_cast<double>(TrigramScore(model, text, count)) / (count - 2);
}

}  // namespace vexmal::analysis
