/*
 * Checks the message catalogue, the session settings, the process launcher and the saving and
 * loading of documents. The tests use real resources: files in temporary folders, an environment
 * variable and child processes. The catalogue and the session are shared by the whole process, so
 * the tests that change them set a usual state again at their end, while launchers and documents
 * are made afresh in each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cadDocument.h"
#include "cadMsgCatalog.h"
#include "cadProcess.h"
#include "cadSession.h"

namespace {

// Gives the caller an empty folder: whatever an earlier process with the same id left there is
// removed first. A second call with the same name in one process returns the same path and wipes
// what the first call's user put in it.
std::filesystem::path TempDir(const char* name) {
    // The process id keeps parallel runs apart.
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(cadMsgCatalog, FilesOverrideRegisteredTextsAndDefaultsFillTheRest) {
    cadMsgCatalog::Register("cadTestCatalog", {{"A", "registered a"}, {"B", "registered b"}});
    auto dir = TempDir("cad_msg_test");
    // The unnamed stream is destroyed at the end of the statement, so the file is written out and
    // closed before Reload. The file itself holds backslash escapes, such as a backslash followed
    // by n, which the catalogue has to turn into the real characters.
    std::ofstream(dir / "cadTestCatalog.CATNls") << "// comment\n"
                                                    "B = \"from \\\"file\\\"\";\n"
                                                    "  C =  \"two\\nlines\" ;\n"
                                                    "broken line without quotes\n"
                                                    "D = \"unterminated\n";
    setenv("CAD_MSG_PATH", dir.c_str(), 1);
    cadMsgCatalog::Reload();
    struct Case {
        const char* key;
        const char* expected;
    };
    // A is only registered, B is in both places and the file wins, C is only in the file. D has no
    // closing quote, so its line does not count, and E is nowhere; both get the caller's default.
    const Case cases[] = {{"A", "registered a"},
                          {"B", "from \"file\""},
                          {"C", "two\nlines"},
                          {"D", "fallback"},
                          {"E", "fallback"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(cadMsgCatalog::BuildMessage("cadTestCatalog", c.key, "fallback"), c.expected);
    }
    EXPECT_EQ(cadMsgCatalog::BuildMessage("cadNoSuchCatalog", "A", ""), "");
    // Without this second Reload the texts from the file would stay visible to later tests.
    unsetenv("CAD_MSG_PATH");
    cadMsgCatalog::Reload();
}

TEST(cadSession, TempFolderEndsWithSlashAndClockIsReplaceable) {
    cadSession& s = cadSession::Get();
    s.SetTempFolder("/some/where");
    EXPECT_EQ(s.GetTempFolder(), "/some/where/");
    s.SetTempFolder("");
    // Calling back() on an empty string is undefined, so an empty setting must still give a
    // non-empty folder.
    EXPECT_EQ(s.GetTempFolder().back(), '/');
    s.SetClock([] { return std::time_t(1700000000); });
    EXPECT_EQ(s.Now(), 1700000000);
    s.SetClock(nullptr);
    // A null clock brings back the real time. The comparison is strict, so a clock still stuck at
    // the fixed value fails.
    EXPECT_GT(s.Now(), 1700000000);
}

TEST(cadSession, LengthDecimalsFailWhileSettingsAreUnreachable) {
    cadSession& s = cadSession::Get();
    s.SetLengthDecimals(4, 1);
    // -7 is no possible number of decimals, so it shows whether the call wrote to d.
    int d = -7;
    EXPECT_EQ(s.GetLengthDecimals(false, d), S_OK);
    EXPECT_EQ(d, 4);
    EXPECT_EQ(s.GetLengthDecimals(true, d), S_OK);
    EXPECT_EQ(d, 1);
    s.SetSettingsReachable(false);
    d = -7;
    // A failure is a negative result that leaves the output as it was; a caller's preset default
    // survives it.
    EXPECT_LT(s.GetLengthDecimals(false, d), 0);
    EXPECT_EQ(d, -7);
    s.SetSettingsReachable(true);
    s.SetLengthDecimals(3, 3);
}

TEST(cadSystemLauncher, PassesArgumentsUnchangedAndReportsExitStatus) {
    cadSystemLauncher launcher;
    // -5 lies outside the 0 to 255 of an exit status, so a status that was never stored is
    // noticed. The return value tells only whether the program ran: exit 3 still gives true.
    int status = -5;
    ASSERT_TRUE(launcher.Start({"sh", "-c", "exit 3"}, true, &status));
    EXPECT_EQ(status, 3);
    auto dir = TempDir("cad_launch_test");
    // An argument with shell characters reaches the program as one literal argument.
    const std::string odd = (dir / "a b;$(x)").string();
    // A shell would split this name at the blank and the semicolon and try to run x, so the file
    // would not exist under its literal name.
    ASSERT_TRUE(launcher.Start({"touch", odd}, true, &status));
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(odd));
    // A program that cannot be found, like an empty argument list, makes Start itself fail instead
    // of showing up as a non-zero status.
    EXPECT_FALSE(launcher.Start({"cad-no-such-program-xyz"}, true, &status));
    EXPECT_FALSE(launcher.Start({}, true, &status));
}

TEST(cadDocument, SaveAndLoadKeepBodiesFlagsAndFeatures) {
    auto dir = TempDir("cad_doc_test");
    const std::string path = (dir / "Part1.CATPart").string();
    cadRef<cadDocument> doc = cadMake<cadDocument>();
    doc->SetGeometrySource("/parts/tube.recipe");
    cadBody* main = doc->GetPart()->AddBody("PartBody");
    main->AddFeature({"Shaft", "Cylinder"});
    main->AddFeature({"Pocket.1", "Remove"});
    cadBody* tool = doc->GetPart()->AddBody("Body.2");
    tool->SetBooleanOperand(true);
    tool->SetConsumer("Pocket.1");
    ASSERT_EQ(doc->Save(path), 1);
    EXPECT_EQ(doc->GetStorageName(), path);

    // A second document makes sure that the values checked below come from the file and not from
    // memory.
    cadRef<cadDocument> back = cadMake<cadDocument>();
    ASSERT_EQ(back->Load(path), 1);
    EXPECT_EQ(back->GetGeometrySource(), "/parts/tube.recipe");
    ASSERT_EQ(back->GetPart()->GetBodyCount(), 2);
    const cadBody* b0 = back->GetPart()->GetBody(0);
    EXPECT_EQ(b0->GetAlias(), "PartBody");
    EXPECT_FALSE(b0->IsBooleanOperand());
    ASSERT_EQ(b0->GetFeatures().size(), 2u);
    EXPECT_EQ(b0->GetFeatures()[1].type, "Remove");
    EXPECT_TRUE(back->GetPart()->GetBody(1)->IsBooleanOperand());
    EXPECT_EQ(back->GetPart()->GetBody(1)->GetConsumer(), "Pocket.1");

    // This file has the right extension but the wrong root element. A failed load returns 0 and
    // must leave the document loaded before untouched, hence still two bodies at the end.
    std::ofstream(dir / "bad.CATPart") << "<notapart/>";
    EXPECT_EQ(back->Load((dir / "bad.CATPart").string()), 0);
    EXPECT_EQ(back->Load((dir / "missing.CATPart").string()), 0);
    EXPECT_EQ(back->GetPart()->GetBodyCount(), 2);
}

} // namespace
