// Add to Report from the program's route in a real window: the dialog shows the 3D view as drawn.

#include "tvImageCtrl.h"
#include "tvMainTestSupport.h"
#include "tvReportAddAnalysisDlg.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

TEST(tvReportCommandsWindow, AddToReportShowsTheDrawnModel) {
    ScopedSink shown;
    ProgramFixture p({});
    ASSERT_NE(p.app->OpenDocumentFile(TAVRIN_EXAMPLES "/plate_with_hole.stl"), nullptr);
    p.frame->resize(900, 700);
    QApplication::processEvents();
    int colours = 0;
    RunWithModal<tvReportAddAnalysisDlg>(p.frame, 33010, [&](tvReportAddAnalysisDlg* dlg) {
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->Image()->HasImage());
        const QImage drawn = dlg->Image()->grab().toImage();
        QSet<QRgb> seen;
        for (int y = 0; y < drawn.height(); y += 2)
            for (int x = 0; x < drawn.width(); x += 2)
                seen.insert(drawn.pixel(x, y));
        colours = static_cast<int>(seen.size());
    });
    // The background gradient and the shaded plate: far more than a blank picture's one colour.
    EXPECT_GT(colours, 16);
    EXPECT_TRUE(shown.sink->Shown().empty());
}
