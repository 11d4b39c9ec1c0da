/*
 * Checks the path, token, number and format helpers, mostly with tables that pair an input with
 * its expected result. Each table loop sets SCOPED_TRACE, so a failure names the row it came from.
 * The decimal places are process-wide state: tests that change them go back to 2, and the last
 * precision test relies on finding 2 when it starts.
 */
#include "tvDisplayPrecision.h"
#include "tvNumberText.h"
#include "tvPathParts.h"
#include "tvStrings.h"
#include "tvStrtok.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Sets the display precision for one test and puts 2 back.
struct Places {
    explicit Places(int n) { tvSetDecimalPlaces(n); }
    // Runs when the scope ends, even if a fatal assertion returns early, so a failing test does
    // not pass its precision on to the next.
    ~Places() { tvSetDecimalPlaces(2); }
};
} // namespace

TEST(tvPathParts, SplitsOnBothSeparators) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    };
    // When the extension is exactly ".tv", one more extension is cut from the name: "part.a.b.tv"
    // loses ".tv" and then ".b", leaving "part.a". Other extensions are removed once.
    const Case cases[] = {
        {"C:\\models\\part.stl.tv", "C:", "\\models\\", "part", ".tv"},
        {"C:\\models\\part.stl", "C:", "\\models\\", "part", ".stl"},
        {"/home/me/models/part.a.b.tv", "", "/home/me/models/", "part.a", ".tv"},
        {"/home/me\\mixed/part.tvx", "", "/home/me\\mixed/", "part", ".tvx"},
        {"/m/.hidden.tv", "", "/m/", ".hidden", ".tv"}, // a leading dot is never cut
        {"/m/.tv", "", "/m/", "", ".tv"},
        {"part", "", "", "part", ""},
        {"D:part.TV", "D:", "", "part", ".TV"}, // only ".tv" itself cuts the name
        {"/a.b/file", "", "/a.b/", "file", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        tvPathParts p(c.path);
        EXPECT_EQ(p.GetDrive(), c.drive);
        EXPECT_EQ(p.GetDir(), c.dir);
        EXPECT_EQ(p.GetName(), c.name);
        EXPECT_EQ(p.GetExtension(), c.ext);
        // Built from the shortened name, so it can differ from the last part of the path:
        // "part.stl.tv" gives "part.tv".
        EXPECT_EQ(p.GetFileName(), std::string(c.name) + c.ext);
        // The directory keeps its trailing separator, so a file name can be appended directly.
        EXPECT_EQ(p.GetFolder(), std::string(c.drive) + c.dir);
    }
}

TEST(tvPathParts, ExtensionOfTheWholePathAndJoins) {
    struct Case {
        const char* path;
        const char* ext;
    };
    // Unlike GetExtension, the result leaves out the dot, and a dot in a folder name counts:
    // "C:\a.b\file" gives "b\file".
    const Case cases[] = {{"C:\\a.b\\file", "b\\file"}, {"x.tvx", "tvx"}, {"noext", ""}, {"a.", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(tvGetFileExtension(c.path), c.ext);
    }
    // A separator is added only when the folder lacks one, and a backslash counts as one. An empty
    // folder yields the bare name rather than a path from the root.
    EXPECT_EQ(tvJoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(tvJoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(tvJoinPath("C:\\a\\", "b"), "C:\\a\\b");
    EXPECT_EQ(tvJoinPath("", "b"), "b");
}

TEST(tvStrtok, DropsEmptyTokens) {
    struct Case {
        const char* text;
        const char* delims;
        std::vector<std::string> tokens;
    };
    // Each character of `delims` separates on its own, so ",;" splits at either. Blanks are kept
    // unless listed, which is why " z" retains its space.
    const Case cases[] = {
        {"a,,b", ",", {"a", "b"}},
        {",x;y, z,", ",;", {"x", "y", " z"}},
        {"#1.5,2,3", "#,", {"1.5", "2", "3"}},
        {",,,", ",", {}},
        {"", ",", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tvStrtok t(c.text, c.delims);
        ASSERT_EQ(t.GetCount(), static_cast<int>(c.tokens.size()));
        // The current index starts at the first token, or at -1 when there is none.
        EXPECT_EQ(t.GetCurrentIndex(), c.tokens.empty() ? -1 : 0);
        for (int i = 0; i < t.GetCount(); ++i)
            EXPECT_EQ(t.GetToken(i), c.tokens[static_cast<size_t>(i)]);
        EXPECT_EQ(t.GetToken(-1), "");
        EXPECT_EQ(t.GetToken(t.GetCount()), "");
    }
    tvStrtok t("a b c", " ");
    // Reading a token also moves the current index to it, as the next check shows.
    EXPECT_EQ(t.GetToken(2), "c");
    EXPECT_EQ(t.GetCurrentIndex(), 2);
}

TEST(tvNumberText, ReadsLeadingNumbersInAnyLocale) {
    struct Case {
        const char* text;
        double value;
        bool numeric;
    };
    // The value comes from the longest leading number, while the text counts as numeric only if
    // nothing follows it: "12 " reads as 12 but is not numeric. Empty text is the exception,
    // numeric with value 0. A comma ends the number, so "1,5" reads as 1.
    const Case cases[] = {
        {"12.5", 12.5, true}, {"  -3e2", -300.0, true}, {"+4", 4.0, true},   {"12abc", 12.0, false},
        {"abc", 0.0, false},  {"", 0.0, true},          {"1,5", 1.0, false}, {"12 ", 12.0, false},
        {"--5", 0.0, false},  {".5", 0.5, true},        {"-", 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(tvTextToDouble(c.text), c.value);
        EXPECT_EQ(tvIsNumericText(c.text), c.numeric);
    }
}

TEST(tvNumberText, FormatsWithTheDisplayPrecision) {
    struct Case {
        int places;
        double x;
        const char* text;
        double rounded;
    };
    // With 0 places the text is padded to four characters. With -1 it falls back to six decimals
    // and the value is not rounded at all. A null text marks the row where only the length is
    // checked.
    const Case cases[] = {
        {2, 3.14159, "3.14", 3.14},   {2, 0.5, "0.50", 0.5},       {3, -1.23456, "-1.235", -1.235},
        {0, 7.6, "   8", 8.0},        {1, 123.45, "123.5", 123.5}, {-1, 2.5, "2.500000", 2.5},
        {2, -1e300, nullptr, -1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Needs a name: an unnamed temporary would be destroyed at the semicolon and set the
        // precision back to 2 before the checks run.
        Places p(c.places);
        if (c.text)
            EXPECT_EQ(tvFormatNumber(c.x), c.text);
        else
            EXPECT_EQ(tvFormatNumber(c.x).size(), 305u); // sign, 301 digits, point, 2 decimals: nothing cut
        EXPECT_DOUBLE_EQ(tvRoundToDecimalPlaces(c.x), c.rounded);
    }
}

TEST(tvNumberText, NormalizesOnlyOneNonNegativeNumber) {
    struct Case {
        const char* text;
        bool changed;
        const char* after;
    };
    // Text that is refused stays exactly as it was. "-0" passes as not negative and loses its
    // sign, and " 4.1" loses its leading blank.
    const Case cases[] = {
        {"3", true, "3.00"}, {"-1", false, "-1"},   {"2.456", true, "2.46"},
        {"0", true, "0.00"}, {"-0", true, "0.00"},  {"", false, ""},
        {"1x", false, "1x"}, {"inf", false, "inf"}, {" 4.1", true, "4.10"},
    };
    Places p(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t = c.text;
        EXPECT_EQ(tvNormalizeNumberText(&t), c.changed);
        EXPECT_EQ(t, c.after);
    }
}

TEST(tvNumberText, RoundsToFiveDecimalsIn64Bits) {
    struct Case {
        double x;
        double r;
    };
    // 2.5000051 is 250000.51 units of the fifth decimal and goes up to 250001. The negative row
    // expects -2.5, so the two signs are not treated as mirror images.
    const Case cases[] = {
        {2.5000051, 2.50001},
        {2.5000049, 2.5},
        {-2.5000071, -2.5},
        {0.0, 0.0},
        {3000.1234567, 3000.12346}, // beyond the 32-bit range of millionths
        {1e7 + 0.0000051, 1e7 + 0.00001},
        {1e15, 1e15}, // unchanged beyond 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The tolerance is 1e-9 for values up to 1 and grows in proportion above that, because the
        // spacing of doubles grows too.
        EXPECT_NEAR(tvRoundTo5Decimals(c.x), c.r, 1e-9 * std::max(1.0, std::fabs(c.r)));
    }
}

TEST(tvNumberText, BandCentres) {
    struct Case {
        double min, max;
        int n;
        double v, centre;
    };
    // Five bands over 0 to 10 are 2 wide with centres 1, 3, 5, 7 and 9. A value on an inner border
    // belongs to the lower band, so 4 gives 3. Values outside give -1, an empty range gives its
    // own value, and a band count of 0 or less gives 0.
    const Case cases[] = {
        {0, 10, 5, 3, 3}, {0, 10, 5, 0, 1}, {0, 10, 5, 10, 9}, {0, 10, 5, 11, -1}, {0, 10, 5, -0.1, -1},
        {0, 10, 5, 4, 3}, {2, 2, 5, 2, 2},  {0, 10, 0, 5, 0},  {0, 10, -3, 5, 0},  {1, 4, 3, 1.5, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.max << " " << c.n << " " << c.v);
        EXPECT_DOUBLE_EQ(tvBandCentreValue(c.min, c.max, c.n, c.v), c.centre);
    }
}

TEST(tvDisplayPrecision, ScaleToleranceAndChangeHook) {
    std::vector<int> changes;
    tvSetDecimalPlacesChangedHook([&](int n) { changes.push_back(n); });
    // The hook stays silent, but the call still computes the scale and tolerance, which are 0
    // until the first call; the next two checks therefore hold even if this test runs alone.
    tvSetDecimalPlaces(2); // no change: no refresh
    EXPECT_DOUBLE_EQ(tvGetDecimalScale(), 100.0);
    EXPECT_DOUBLE_EQ(tvGetHalfUnitTolerance(), 0.005);
    tvSetDecimalPlaces(3);
    EXPECT_DOUBLE_EQ(tvGetHalfUnitTolerance(), 0.0005);
    tvSetDecimalPlaces(-1);
    // One place to the left of the point: 1 / 10 gives 0.1.
    EXPECT_DOUBLE_EQ(tvGetDecimalScale(), 0.1);
    tvSetDecimalPlaces(2);
    EXPECT_EQ(changes, (std::vector<int>{3, -1, 2}));
    // The hook refers to the local `changes`, so it must be removed before the vector goes out of
    // scope.
    tvSetDecimalPlacesChangedHook({});
}

TEST(tvStrings, FillFormatCopiesTextsVerbatim) {
    EXPECT_EQ(tvFillFormat("%s %s", {"Could not generate report at :", "/tmp/100%s.txt"}),
              "Could not generate report at : /tmp/100%s.txt");
    EXPECT_EQ(tvFillFormat("Folder %s failed (%%)", {"/x"}), "Folder /x failed (%)");
    // A placeholder without a matching text is filled with nothing.
    EXPECT_EQ(tvFillFormat("%s and %s", {"one"}), "one and ");
    EXPECT_EQ(tvLoadString(tvStrInvalidFileExtension), "Error! \n Invalid file extension");
}
