/*
 * Exercises the document exit and the close subscription against real files in a temporary folder.
 * A test names a document inside that folder, opens a window on it, gives it an analysis feature
 * with a geometry file, then runs the exit for a path and looks at the disk or at what
 * HVNTVRSaveLoadEvent reports as open. The cadSession singleton is shared by the tests and
 * outlives them, so windows and the temporary folder setting have to be undone after a test.
 * Callback numbers are compared with a starting count for the same reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "HVNITVRDocument.h"
#include "HVNITVRFeatTavrin.h"
#include "HVNITVRFeatTavrinFactory.h"
#include "HVNTVRSaveLoadEvent.h"
#include "cadDocument.h"
#include "cadExitIO.h"
#include "cadSession.h"

namespace {

// A temporary folder whose name holds a dot, as the session's temporary folder and the documents' home.
class SaveLoadEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep concurrent runs apart. The dot between them is
        // part of the test: code that looks for an extension from the first dot of the whole path
        // would cut inside the folder name.
        m_dir = std::filesystem::temp_directory_path() /
                ("saveload_" + std::to_string(getpid()) + "." +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        cadSession::Get().SetTempFolder(m_dir.string() + "/");
        cadSession::Get().SetMainWindow(false);
    }
    void TearDown() override {
        cadSession& session = cadSession::Get();
        // The list is read again on each pass because closing a window shortens it; an iterator
        // held across CloseWindow could dangle.
        while (!session.GetWindows().empty())
            session.CloseWindow(session.GetWindows().back().get());
        session.SetTempFolder("");
        std::filesystem::remove_all(m_dir);
    }
    cadRef<cadDocument> NewDocument(const std::string& name) {
        cadRef<cadDocument> doc = cadMake<cadDocument>();
        doc->SetStorageName((m_dir / name).string());
        return doc;
    }
    // An analysis feature of the document holding a geometry file of the temporary folder.
    std::string AddGeometryFile(cadDocument* doc) {
        cadBaseUnknown* out = nullptr;
        EXPECT_EQ(HVNITVRDocument_var(doc)->GetContainer(out, 1), S_OK);
        // The smart pointer takes hold of the container before the raw reference is given back, so
        // the object stays alive between the two steps.
        cadPtr<cadBaseUnknown> container(out);
        out->Release();
        cadSpecObject* f = nullptr;
        cadSpecObject_var root;
        EXPECT_EQ(HVNITVRFeatTavrinFactory_var(container.get())->CreateFeatTavrin(f, root), S_OK);
        const std::string file = (m_dir / "Part.CATPart.1700000000.tv").string();
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the feature learns its name.
        std::ofstream(file) << "geometry";
        HVNITVRFeatTavrin_var(f)->SetGeomFileName(file);
        f->Release();
        return file;
    }
    std::filesystem::path m_dir;
};

TEST_F(SaveLoadEventTest, TheExitRestoresOnceAndSavesAlwaysEvenBelowAFolderWithADot) {
    cadSession& session = cadSession::Get();
    cadRef<cadDocument> doc = NewDocument("Part.CATPart");
    cadEditor* window = session.OpenWindow(doc.get());
    const std::string file = AddGeometryFile(doc.get());
    const std::string path = doc->GetStorageName(), bundle = (m_dir / "Part.TVAnalysis").string();

    EXPECT_EQ(cadRunDocumentExit(path), S_OK);
    ASSERT_TRUE(std::filesystem::exists(bundle));
    // With the geometry file gone from disk, its presence after a later exit can only come from a
    // restore.
    std::filesystem::remove(file);
    cadRunDocumentExit(path); // not restored a second time while the document is known
    EXPECT_FALSE(std::filesystem::exists(file));

    // Once no window is left the document is forgotten, and its next exit restores the bundle.
    session.CloseWindow(window);
    session.OpenWindow(doc.get());
    cadRunDocumentExit(path);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(SaveLoadEventTest, TheExitIgnoresOtherDocumentsAndOtherStorageNames) {
    cadSession& session = cadSession::Get();
    // The first name differs from an accepted one just in the case of its extension, so this also
    // pins down that the comparison is case-sensitive.
    for (const char* name : {"Part.catpart", "Part.CATProduct"}) {
        SCOPED_TRACE(name);
        cadRef<cadDocument> doc = NewDocument(name);
        session.OpenEditor(doc.get());
        AddGeometryFile(doc.get());
        cadRunDocumentExit(doc->GetStorageName());
        EXPECT_FALSE(HVNTVRSaveLoadEvent::IsDocumentOpen(doc->GetStorageName()));
    }
    cadRef<cadDocument> doc = NewDocument("Part.CATPart");
    session.OpenEditor(doc.get());
    // The path belongs to no open document; the exit must not fall back on the document that
    // happens to have a window.
    cadRunDocumentExit((m_dir / "Other.CATPart").string());
    EXPECT_FALSE(HVNTVRSaveLoadEvent::IsDocumentOpen(doc->GetStorageName()));
}

TEST_F(SaveLoadEventTest, ClosingADocumentsLastWindowUnsubscribesOnlyIt) {
    cadSession& session = cadSession::Get();
    const size_t before = session.GetCloseCallbackCount();
    cadRef<cadDocument> a = NewDocument("A.CATPart"), b = NewDocument("B.CATPart");
    cadEditor* wa = session.OpenWindow(a.get());
    EXPECT_EQ(cadMake<HVNTVRSaveLoadEvent>()->SubscribeEventClose(), S_OK);
    EXPECT_EQ(cadMake<HVNTVRSaveLoadEvent>()->SubscribeEventClose(), S_OK); // once per document
    EXPECT_EQ(session.GetCloseCallbackCount(), before + 1);
    // No exit runs in this test, so the document is marked as open by hand.
    HVNTVRSaveLoadEvent::AddOpenDocId(a->GetStorageName());
    cadEditor* wb = session.OpenWindow(b.get());
    cadMake<HVNTVRSaveLoadEvent>()->SubscribeEventClose();
    EXPECT_EQ(session.GetCloseCallbackCount(), before + 2);

    // Closing the second document takes away one callback and leaves the first document's callback
    // and open mark in place.
    session.CloseWindow(wb);
    EXPECT_EQ(session.GetCloseCallbackCount(), before + 1);
    EXPECT_TRUE(HVNTVRSaveLoadEvent::IsDocumentOpen(a->GetStorageName()));
    session.CloseWindow(wa);
    EXPECT_EQ(session.GetCloseCallbackCount(), before);
    EXPECT_FALSE(HVNTVRSaveLoadEvent::IsDocumentOpen(a->GetStorageName()));
}

} // namespace
