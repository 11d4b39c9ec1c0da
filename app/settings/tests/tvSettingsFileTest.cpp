/*
 * Runs the options sheet against real files in a temporary configuration folder and checks which
 * file gets loaded, written or left alone. A test sets the scene by storing a settings path or by
 * placing files, drives the sheet through LoadSettings, UpdateFile or OnApply, and then compares
 * the stored path, the text on disk and the ids of the messages shown. Steps queued in ui->steps
 * play the user's part inside a window, so they must be queued before the call that opens it. The
 * order of LoadSettings calls matters too: once a load has succeeded, a later call shows the
 * sheet.
 */
#include "tvSettingsRegistry.h"
#include "tvSettingsStrings.h"
#include "tvSettingsTestFixture.h"
#include "tvXmlDocument.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Gives the root's name followed by its children's names in document order, skipping children that
// report IsEmpty. A file that yields no root gives an empty list, so a comparison with expected
// names fails instead of crashing.
std::vector<std::string> ElementNames(const std::string& path) {
    tvXmlDocument doc;
    std::vector<std::string> names;
    tvXmlNode* root = doc.Load(path, false);
    if (!root) return names;
    names.push_back(root->GetName());
    tvXmlNodeList children = root->GetChildElements();
    for (int i = 0; i < children.GetCount(); ++i)
        if (!children.Get(i)->IsEmpty()) names.push_back(children.Get(i)->GetName());
    return names;
}
// The comparison is by position, so this also fixes the order in which the pages stand in a newly
// written file.
const std::vector<std::string> kWholeFile = {"TavrinSettings", "Preferences", "ColorBand",
                                             "CriticalThickness", "Display"};
} // namespace

// No path is stored beforehand, so the load has to create the default file and record its path by
// itself.
TEST_F(tvSettingsTest, FirstStartWritesTheDefaultFileAndLoadsIt) {
    ASSERT_TRUE(sheet->LoadSettings());
    EXPECT_TRUE(sink->Shown().empty());
    EXPECT_EQ(ElementNames(DefaultPath()), kWholeFile);
    std::string stored;
    ASSERT_TRUE(tvReadSettingsPath(&stored));
    EXPECT_EQ(stored, DefaultPath());
    EXPECT_EQ(sheet->GetSettingsPath(), DefaultPath());
    // The counters only go up, so a sum of zero proves that neither window ran.
    EXPECT_EQ(ui->accessRuns + ui->sheetRuns, 0);
}

TEST_F(tvSettingsTest, AnExistingDefaultFileIsLoadedNotRewritten) {
    // An ofstream does not create folders; without this the write below would silently produce no
    // file.
    fs::create_directories(fs::path(DefaultPath()).parent_path());
    const std::string text =
        "<TavrinSettings><Display><DecimalPlaces>4</DecimalPlaces></Display></TavrinSettings>";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadSettings reads it.
    std::ofstream(DefaultPath()) << text;
    ASSERT_TRUE(sheet->LoadSettings());
    // The file holds nothing but a Display element. An exact match shows that loading does not add
    // the other pages to it.
    EXPECT_EQ(Read(DefaultPath()), text);
    EXPECT_EQ(sheet->Display().GetDecimalPlaces(), 4);
}

// Runs the three answers to a missing file on one sheet. The checks after the loop depend on the
// case order: "load" comes last and leaves 5 decimals, while "continue" has already created the
// default file.
TEST_F(tvSettingsTest, AStoredPathWithoutItsFileAsksTheAccessFailureDialog) {
    const std::string gone = config.Dir() + "/gone.tvopt";
    struct Case {
        const char* name;
        tvScriptedSettingsUi::Step step;
        bool result;
        std::string path; // SettingsPath afterwards
    };
    const std::string picked =
        WriteSettings("picked.xml", "<Display><DecimalPlaces>5</DecimalPlaces></Display>");
    const Case cases[] = {
        {"cancel", [](tvOptionsSheet&) { return false; }, false, gone},
        {"continue", [](tvOptionsSheet& s) { return s.OnAccessContinue(); }, true, DefaultPath()},
        {"load",
         [this, &picked](tvOptionsSheet& s) {
             // The file dialog's answer has to be queued before OnAccessLoad asks for it.
             dialogs->ScriptPath(picked);
             return s.OnAccessLoad();
         },
         true, picked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have changed the stored path, as "continue" does to DefaultPath(),
        // so each case sets it back to the missing file.
        ASSERT_TRUE(tvRegWriteString(gone, {}, kSettingsPathValue));
        ui->steps.push_back(c.step);
        EXPECT_EQ(sheet->LoadSettings(), c.result);
        std::string stored;
        ASSERT_TRUE(tvReadSettingsPath(&stored));
        EXPECT_EQ(stored, c.path);
        EXPECT_TRUE(sink->Shown().empty());
    }
    // The 5 comes from picked.xml. The next line shows that loading it left the default file
    // whole.
    EXPECT_EQ(sheet->Display().GetDecimalPlaces(), 5);
    EXPECT_EQ(ElementNames(DefaultPath()), kWholeFile);
}

// The root name is compared with its case, so lower.xml is refused. The second file spells the
// root correctly but is named .txt, and is refused under a different id.
TEST_F(tvSettingsTest, AccessFailureLoadRefusesWhatIsNoSettingsFile) {
    const std::string lower = Write("lower.xml", "<tavrinsettings/>");
    const std::string other = Write("other.txt", "<TavrinSettings/>");
    ASSERT_TRUE(tvRegWriteString(config.Dir() + "/gone.tvopt", {}, kSettingsPathValue));
    dialogs->ScriptPath(lower);
    dialogs->ScriptPath(other);
    // An answer without a path also makes OnAccessLoad return false, but silently: three calls
    // below leave just two ids in the sink.
    dialogs->Script(std::nullopt);
    EXPECT_FALSE(sheet->OnAccessLoad());
    EXPECT_FALSE(sheet->OnAccessLoad());
    EXPECT_FALSE(sheet->OnAccessLoad());
    EXPECT_EQ(sink->ShownIds(), (std::vector<int>{tvStrNotASettingsFile, 61546}));
}

TEST_F(tvSettingsTest, AFileThatIsNoXmlShows173AndKeepsTheDefaults) {
    const std::string junk = Write("junk.tvopt", "this is not XML");
    ASSERT_TRUE(tvRegWriteString(junk, {}, kSettingsPathValue));
    // An unreadable file does not stop start-up: the call still succeeds, with the message as the
    // only sign of trouble.
    EXPECT_TRUE(sheet->LoadSettings());
    EXPECT_EQ(sink->ShownIds(), (std::vector<int>{173}));
    EXPECT_EQ(sheet->Display().GetValues(), tvDisplayValues{});
    EXPECT_EQ(sheet->CriticalThickness().GetValues(), tvCriticalThicknessValues{});
    std::string stored;
    ASSERT_TRUE(tvReadSettingsPath(&stored));
    // The bad path stays stored; the sheet does not switch to the default file.
    EXPECT_EQ(stored, junk);
}

TEST_F(tvSettingsTest, AnErrorOfTheXmlLayerShows160AndStartUpGoesOn) {
    // The product folder is a file: the options folder cannot be made and the save fails.
    Write("Tavrin", "x");
    EXPECT_TRUE(sheet->LoadSettings());
    EXPECT_EQ(sink->ShownIds(), (std::vector<int>{tvStrSettingsReadWriteFailed}));
    // Not loaded once: the next pass loads again without showing the sheet.
    fs::remove(config.Dir() + "/Tavrin");
    // Drops the message of the failed pass, so that the emptiness check below speaks for the
    // second pass alone.
    sink->Clear();
    EXPECT_TRUE(sheet->LoadSettings());
    EXPECT_EQ(ui->sheetRuns, 0);
    EXPECT_TRUE(sink->Shown().empty());
    // With the settings loaded, this third call opens the sheet. No step is queued, so the window
    // counts as cancelled, yet the result is still true.
    EXPECT_TRUE(sheet->LoadSettings());
    EXPECT_EQ(ui->sheetRuns, 1);
    EXPECT_EQ(sheet->GetTitle(), "Options( tavrinsettings.tvopt )");
}

// Method exists and is changed in place from Ray to Sphere, the unknown Extra child survives, and
// the missing Thickness and Probe are appended behind it. Display has no element at all, so a
// whole one is added under the root.
TEST_F(tvSettingsTest, UpdateFileAppendsMissingChildrenAndElements) {
    const std::string path =
        WriteSettings("s.tvopt", "<Preferences><Method>Ray</Method><Extra>kept</Extra></Preferences>");
    ASSERT_TRUE(sheet->SetSettingsPath(path));
    tvPreferencesValues p;
    p.method = 1;
    p.probeMode = 0;
    sheet->Preferences().SetValues(p);
    ASSERT_TRUE(sheet->Preferences().UpdateFile(path));
    ASSERT_TRUE(sheet->Display().UpdateFile(path));
    // ColorBand and CriticalThickness are absent because UpdateFile writes the element of its own
    // page and no other.
    EXPECT_EQ(ElementNames(path), (std::vector<std::string>{"TavrinSettings", "Preferences", "Display"}));
    tvXmlDocument doc;
    tvXmlNode* root = doc.Load(path, false);
    ASSERT_NE(root, nullptr);
    std::unique_ptr<tvXmlNode> prefs = root->FindChild("Preferences");
    tvXmlNodeList children = prefs->GetChildElements();
    std::vector<std::string> seen;
    for (int i = 0; i < children.GetCount(); ++i)
        if (!children.Get(i)->IsEmpty())
            seen.push_back(children.Get(i)->GetName() + "=" + children.Get(i)->GetText());
    EXPECT_EQ(seen, (std::vector<std::string>{"Method=Sphere", "Extra=kept", "Thickness=Diameter",
                                              "Probe=MouseHover"}));
    // A file that cannot be read: 173 and nothing written.
    const std::string junk = Write("junk.tvopt", "junk");
    EXPECT_FALSE(sheet->Display().UpdateFile(junk));
    EXPECT_EQ(Read(junk), "junk");
    EXPECT_EQ(sink->ShownIds(), (std::vector<int>{173}));
}

TEST_F(tvSettingsTest, ApplyWritesOnlyChangedPagesAndRestoresOnAReadOnlyFile) {
    ASSERT_TRUE(sheet->LoadSettings());
    const std::string path = DefaultPath();
    // Must come before the round of OnApply calls below, in which no page may count as changed.
    sheet->RefreshPages();
    const std::string before = Read(path);
    for (tvOptionsPage* page : sheet->Pages())
        EXPECT_TRUE(page->OnApply(*sheet));
    EXPECT_EQ(Read(path), before);

    tvDisplayValues d;
    d.decimalPlaces = 4;
    sheet->Display().SetValues(d);
    // This replaces the whole permission set, so the owner loses the right to write and the save
    // must fail.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(sheet->Display().OnApply(*sheet));
    ASSERT_EQ(sink->Shown().size(), 1u);
    EXPECT_EQ(sink->Shown()[0].text, "Could not modify settings file " + path +
                                         "\nPlease check permissions of the file.\nYou may use command 'Save "
                                         "As...' to create a new settings file.");
    // A failed apply puts the page back from 4 to the saved 2, so page and file agree again. That
    // is why the values are set once more before the second attempt.
    EXPECT_EQ(sheet->Display().GetDecimalPlaces(), 2);
    EXPECT_EQ(Read(path), before);

    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    sheet->Display().SetValues(d);
    int notified = 0;
    // Installed after the failed attempt, so the count of 1 belongs to the successful apply.
    sheet->SetViewHandler([&] { ++notified; });
    EXPECT_TRUE(sheet->Display().OnApply(*sheet));
    EXPECT_EQ(notified, 1);
    // A second sheet reads the file afresh, which proves that the 4 reached the disk and not just
    // the first sheet's memory.
    tvOptionsSheet other(nullptr);
    ASSERT_TRUE(other.LoadAll(path));
    EXPECT_EQ(other.Display().GetDecimalPlaces(), 4);
}

TEST_F(tvSettingsTest, OptionsShowsTheSheetAndCancelPutsBackTheOpeningValues) {
    // The first call does the loading; the queued step runs in the second one, which opens the
    // sheet.
    ASSERT_TRUE(sheet->LoadSettings());
    const std::string loaded =
        WriteSettings("loaded.tvopt", "<Preferences><Method>Sphere</Method></Preferences>");
    ui->steps.push_back([&](tvOptionsSheet& s) {
        // The opening values have to be stored before the load, or RestoreInitialValues would
        // bring back those of loaded.tvopt.
        s.StoreInitialValues();
        dialogs->ScriptPath(loaded);
        EXPECT_TRUE(s.OnLoadSettings());
        EXPECT_EQ(s.Preferences().GetMethod(), 1);
        EXPECT_EQ(s.GetTitle(), "Options( loaded.tvopt )");
        // Puts back the path as well as the pages: the method goes from 0 to 1 and back to 0, and
        // the path returns to DefaultPath().
        s.RestoreInitialValues();
        return false;
    });
    EXPECT_TRUE(sheet->LoadSettings());
    EXPECT_EQ(sheet->Preferences().GetMethod(), 0);
    EXPECT_EQ(sheet->GetSettingsPath(), DefaultPath());
}

TEST_F(tvSettingsTest, LoadSettingsAndSaveAsTakeEffectInTheRegistryOnOk) {
    ASSERT_TRUE(sheet->LoadSettings());
    const std::string loaded =
        WriteSettings("loaded.tvopt", "<Display><DecimalPlaces>3</DecimalPlaces></Display>");
    const std::string text = Read(loaded);
    ui->steps.push_back([&](tvOptionsSheet& s) {
        s.StoreInitialValues();
        dialogs->ScriptPath(loaded);
        EXPECT_TRUE(s.OnLoadSettings());
        std::string stored;
        // EXPECT and not ASSERT: an ASSERT leaves with a plain return, which does not compile in a
        // lambda that returns bool.
        EXPECT_TRUE(tvReadSettingsPath(&stored));
        EXPECT_EQ(stored, DefaultPath()); // the old path until OK
        return s.OnOk();
    });
    EXPECT_TRUE(sheet->LoadSettings());
    EXPECT_EQ(Read(loaded), text); // unchanged pages write nothing
    std::string stored;
    ASSERT_TRUE(tvReadSettingsPath(&stored));
    EXPECT_EQ(stored, loaded);

    const std::string saved = config.Dir() + "/saved.tvopt";
    // This run starts from the pages of loaded.tvopt, so the 3 decimals read there must turn up in
    // the saved file.
    ui->steps.push_back([&](tvOptionsSheet& s) {
        dialogs->ScriptPath(saved);
        EXPECT_TRUE(s.OnSaveAs());
        EXPECT_EQ(s.GetTitle(), "Options( saved.tvopt )");
        return s.OnOk();
    });
    EXPECT_TRUE(sheet->LoadSettings());
    // loaded.tvopt held only a Display element, but Save As writes each page's element.
    EXPECT_EQ(ElementNames(saved), kWholeFile);
    ASSERT_TRUE(tvReadSettingsPath(&stored));
    EXPECT_EQ(stored, saved);
    tvOptionsSheet back(nullptr);
    ASSERT_TRUE(back.LoadAll(saved));
    EXPECT_EQ(back.Display().GetDecimalPlaces(), 3);
    EXPECT_TRUE(sink->Shown().empty());
}
