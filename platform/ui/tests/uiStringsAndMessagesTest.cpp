/*
 * Checks the table that maps ids to texts and the sinks that answer messages in place of a user.
 * Both are process-wide: registered texts stay for later tests, which is why ids differ between
 * unrelated cases, while sinks are swapped in and out by a scope object.
 */
#include "uiMessageSink.h"
#include "uiStringTable.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
const uiStringEntry kTexts[] = {{9001, "First text"}, {9002, "Do you really want to?"}};

// Installs a sink for one test and puts the previous one back.
template <class Sink> struct SinkScope {
    // Not owning; valid while the sink is installed.
    Sink* sink;
    std::unique_ptr<uiMessageSink> previous;
    // Members are initialized in declaration order, so the pointer is taken before the move
    // empties s. Swapping the two declarations would leave it null.
    explicit SinkScope(std::unique_ptr<Sink> s) : sink(s.get()), previous(uiSetMessageSink(std::move(s))) {}
    ~SinkScope() { uiSetMessageSink(std::move(previous)); }
};
} // namespace

TEST(uiStringTable, LoadsRegisteredTextsAndNothingForUnknownIds) {
    EXPECT_TRUE(uiRegisterStrings(kTexts));
    EXPECT_TRUE(uiRegisterStrings(kTexts)); // a second registration of the same texts is harmless
    EXPECT_EQ(uiLoadString(9001), "First text");
    EXPECT_EQ(uiLoadString(9002), "Do you really want to?");
    EXPECT_EQ(uiLoadString(9999), "");
}

TEST(uiStringTable, ConflictingTextKeepsTheFirst) {
    const uiStringEntry a[] = {{9101, "one"}};
    const uiStringEntry b[] = {{9101, "two"}};
    EXPECT_TRUE(uiRegisterStrings(a));
    // The same id with another text is reported, and the first text stays.
    EXPECT_FALSE(uiRegisterStrings(b));
    EXPECT_EQ(uiLoadString(9101), "one");
}

TEST(uiMessageSink, BatchSinkWritesTheTextAndTakesTheDefault) {
    uiRegisterStrings(kTexts);
    std::ostringstream out;
    // Declared after the stream, so the sink is replaced before the stream it writes to is
    // destroyed.
    SinkScope scope(std::make_unique<uiBatchMessageSink>(out));
    EXPECT_EQ(uiShowMessage(9001), uiAnswer::Ok);
    EXPECT_EQ(uiShowMessage(9002, uiButtons::YesNo, uiIcon::Question), uiAnswer::Yes);
    // Without an explicit default the button set decides: Yes for YesNo, Cancel for RetryCancel.
    // The message below names No itself and gets it.
    EXPECT_EQ(uiShowMessageText(9001, "First text C:/x", uiButtons::RetryCancel), uiAnswer::Cancel);
    uiMessage m{9002, "Restore?", uiButtons::YesNo, uiIcon::Warning, uiAnswer::No};
    EXPECT_EQ(uiShow(m), uiAnswer::No);
    EXPECT_EQ(out.str(), "First text\nDo you really want to?\nFirst text C:/x\nRestore?\n");
}

TEST(uiMessageSink, ScriptedSinkRecordsIdsAndAnswersAsScripted) {
    uiRegisterStrings(kTexts);
    SinkScope scope(std::make_unique<uiScriptedMessageSink>());
    scope.sink->Script(uiAnswer::No);
    scope.sink->Script(uiAnswer::Cancel);
    EXPECT_EQ(uiShowMessage(9002, uiButtons::YesNo), uiAnswer::No);
    EXPECT_EQ(uiShowMessageText(9001, "custom", uiButtons::OkCancel), uiAnswer::Cancel);
    EXPECT_EQ(uiShowMessage(9001, uiButtons::OkCancel), uiAnswer::Ok); // script used up: the default
    // Ids are recorded for custom texts and unscripted answers too.
    EXPECT_EQ(scope.sink->ShownIds(), (std::vector<int>{9002, 9001, 9001}));
    EXPECT_EQ(scope.sink->Shown()[0].text, "Do you really want to?");
    EXPECT_EQ(scope.sink->Shown()[1].text, "custom");
    EXPECT_EQ(scope.sink->Shown()[0].buttons, uiButtons::YesNo);
}
