/*
 * Converts between text and numbers with from_chars and to_chars, which ignore the locale. Parsing
 * goes through tvReadLeadingNumber and printing through tvFixedText; tvRoundToDecimalPlaces chains
 * the two. The display precision is fetched on each call, so the same value can give another text
 * once it changes.
 */
#include "tvNumberText.h"

#include "tvDisplayPrecision.h"

#include <charconv>
#include <cmath>
#include <cstdint>

size_t tvReadLeadingNumber(const std::string& text, double* value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    // from_chars accepts a minus but no plus, so the sign is taken off here and applied to the
    // result.
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return 0; // from_chars would take a second sign
    double v = 0.0;
    auto [end, ec] =
        std::from_chars(text.data() + i, text.data() + text.size(), v, std::chars_format::general);
    if (end == text.data() + i) return 0;
    if (ec == std::errc::result_out_of_range)
        v = HUGE_VAL; // as strtod: overflow gives infinity (underflow is left to from_chars' answer)
    *value = negative ? -v : v;
    // Blanks and sign are counted: " -2.5mm" gives 5. Callers compare this with the text's length
    // to detect trailing characters.
    return static_cast<size_t>(end - text.data());
}

double tvTextToDouble(const std::string& text) {
    double v = 0.0;
    return tvReadLeadingNumber(text, &v) ? v : 0.0;
}

bool tvIsNumericText(const std::string& text) {
    if (text.empty()) return true;
    double v = 0.0;
    // A trailing blank makes the text non-numeric: "12 " has three characters, but two are read.
    return tvReadLeadingNumber(text, &v) == text.size();
}

std::string tvFixedText(double x, int places, int width) {
    if (places < 0) places = 6; // printf's reading of a negative precision
    // The largest double has 309 integer digits; room for those, a sign, the point and the decimals.
    std::string buf(320 + static_cast<size_t>(places), '\0');
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, places);
    std::string s = ec == std::errc() ? std::string(buf.data(), end) : std::string();
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

std::string tvFormatNumber(double x) {
    return tvFixedText(x, tvGetDecimalPlaces(), 4);
}

bool tvNormalizeNumberText(std::string* text) {
    double v = 0.0;
    if (text->empty() || tvReadLeadingNumber(*text, &v) != text->size() || !std::isfinite(v) || v < 0.0)
        return false;
    *text = tvFixedText(v + 0.0, tvGetDecimalPlaces()); // + 0.0 turns -0 into 0
    return true;
}

double tvRoundToDecimalPlaces(double x) {
    // The padding blanks of tvFormatNumber do no harm, as reading skips them.
    return tvTextToDouble(tvFormatNumber(x));
}

double tvRoundTo5Decimals(double x) {
    double scaled = x * 1e6;
    // Written as a negation so that NaN also returns here; converting it to an integer would be
    // undefined.
    if (!(std::fabs(scaled) < 9.0e18)) return x;
    std::int64_t t = static_cast<std::int64_t>(scaled);
    std::int64_t r = t / 10;
    // For 1.234567 the remainder 6 or 7 lifts r from 123456 to 123457, giving 1.23457. A negative
    // value has a remainder of at most 0, so it is never lifted.
    if (t - 10 * r > 4) ++r;
    return static_cast<double>(r) / 100000.0;
}

double tvBandCentreValue(double min, double max, int n, double v) {
    if (v < min || v > max) return -1.0;
    if (max == min || n <= 0) return min;
    double w = (max - min) / n;
    // A value on an inner boundary belongs to the lower band: over [0, 10] with n = 5, v = 4 gives
    // k = 1 and centre 3. v = min gives -1, which is raised to 0.
    double k = std::ceil((v - min) / w) - 1.0;
    if (k < 0.0) k = 0.0;
    return min + k * w + w / 2.0;
}
