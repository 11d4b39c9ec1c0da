/*
 * Builds the debug dialog and moves data between its widgets and its callers. The two lists are
 * filled and read back as plain lines, and Save passes them through tvDebugSaveText to a file
 * picked by the user. Go turns the two typed ids into a facet through tvFindDebugFacet; the result
 * stays in m_selected, which SetSelectedFacet and the Clear button change as well. The show boxes
 * are not acted on here, only reported to callers.
 */
#include "tvDebugToolDlg.h"

#include "tvInspectModels.h"

#include "uiFileDialog.h"

#include <GL/glu.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <charconv>
#include <fstream>

namespace {
std::vector<std::string> Lines(const QListWidget* list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

void Fill(QListWidget* list, const std::vector<std::string>& lines) {
    // Cleared first, so new lines replace the old ones and an empty vector empties the list.
    list->clear();
    for (const std::string& line : lines)
        list->addItem(QString::fromStdString(line));
}

// An unsigned id typed whole; false otherwise.
bool ReadId(const QLineEdit* edit, unsigned& out) {
    // Surrounding blanks are dropped, then from_chars must use up the rest: "12" is taken, while
    // "12a", "-1", an empty field and a number too large for unsigned are refused.
    const std::string s = edit->text().trimmed().toStdString();
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}
} // namespace

// The quadric is created with the dialog and freed in the destructor, so a pointer from GetQuadric
// must not outlive the dialog.
tvDebugToolDlg::tvDebugToolDlg(QWidget* parent) : tvDialog(parent), m_quadric(gluNewQuadric()) {
    setWindowTitle("Debug");
    auto* layout = new QVBoxLayout(this);
    m_triangleList = new QListWidget(this);
    m_triangleList->setObjectName("1001");
    m_algorithmList = new QListWidget(this);
    m_algorithmList->setObjectName("1000");
    layout->addWidget(m_triangleList);
    layout->addWidget(m_algorithmList);
    m_showRay = new QCheckBox("Show Ray/Sphere", this);
    m_showTessellation = new QCheckBox("Show Tessellation", this);
    m_showMidSurface = new QCheckBox("Show Mid-Surface", this);
    m_showRay->setObjectName("1011");
    m_showTessellation->setObjectName("1010");
    m_showMidSurface->setObjectName("1012");
    for (QCheckBox* box : {m_showRay, m_showTessellation, m_showMidSurface})
        layout->addWidget(box);
    auto* form = new QFormLayout;
    // Both ids start at 1, so Go has readable input before anything is typed.
    m_faceId = new QLineEdit("1", this);
    m_faceId->setObjectName("1006");
    m_facetId = new QLineEdit("1", this);
    m_facetId->setObjectName("1007");
    form->addRow("Face ID:", m_faceId);
    form->addRow("Facet ID:", m_facetId);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    auto* go = new QPushButton("&Go", this);
    auto* clear = new QPushButton("&Clear", this);
    auto* save = new QPushButton("&Save", this);
    auto* cancel = new QPushButton("Cancel", this);
    go->setObjectName("1008");
    clear->setObjectName("1009");
    save->setObjectName("430");
    for (QPushButton* b : {go, clear, save, cancel})
        row->addWidget(b);
    layout->addLayout(row);
    connect(go, &QPushButton::clicked, this, &tvDebugToolDlg::Go);
    // Resets only the selected facet; the typed ids and both lists stay.
    connect(clear, &QPushButton::clicked, this, [this] { m_selected = nullptr; });
    connect(save, &QPushButton::clicked, this, &tvDebugToolDlg::Save);
    // Hides without ending the dialog, so its lists, ids and selection are still there when it is
    // shown again.
    connect(cancel, &QPushButton::clicked, this, &tvDebugToolDlg::hide);
}

tvDebugToolDlg::~tvDebugToolDlg() {
    gluDeleteQuadric(m_quadric);
}

bool tvDebugToolDlg::IsShowRaySphere() const {
    return m_showRay->isChecked();
}
bool tvDebugToolDlg::IsShowTessellation() const {
    return m_showTessellation->isChecked();
}
bool tvDebugToolDlg::IsShowMidSurface() const {
    return m_showMidSurface->isChecked();
}

void tvDebugToolDlg::SetTriangleDetails(const std::vector<std::string>& lines) {
    Fill(m_triangleList, lines);
}
void tvDebugToolDlg::SetAlgorithmDetails(const std::vector<std::string>& lines) {
    Fill(m_algorithmList, lines);
}
std::vector<std::string> tvDebugToolDlg::TriangleDetails() const {
    return Lines(m_triangleList);
}
std::vector<std::string> tvDebugToolDlg::AlgorithmDetails() const {
    return Lines(m_algorithmList);
}

void tvDebugToolDlg::Go() {
    if (!m_body) return;
    unsigned face = 0, facet = 0;
    if (!ReadId(m_faceId, face) || !ReadId(m_facetId, facet)) return;
    // Assigned only on success, so a face or facet that does not exist keeps the previous
    // selection.
    if (hvpexLibFacet* found = tvFindDebugFacet(m_body, face, facet)) m_selected = found;
}

bool tvDebugToolDlg::Save() {
    uiFileDialogRequest request;
    request.mode = uiFileDialogMode::Save;
    request.defaultExtension = "txt";
    request.fileName = "TriangleData";
    request.filter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|";
    const std::optional<uiFileDialogResult> chosen = uiRunFileDialog(request);
    if (!chosen) return false;
    std::ofstream out(chosen->path, std::ios::trunc);
    out << tvDebugSaveText(TriangleDetails(), AlgorithmDetails());
    // A path that could not be opened leaves the stream in a failed state and gives false here.
    return static_cast<bool>(out);
}

void tvDebugToolDlg::closeEvent(QCloseEvent* event) {
    // The base handler is not called; an ignored event makes Qt keep the window open.
    event->ignore();
}
