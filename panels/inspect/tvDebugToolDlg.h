#pragma once
// The thickness checker's debug dialog (modeless): the details of one selected triangle and of its
// measurement, what the view draws of it, the triangle chosen by face and facet id, and "&Save" to a text
// file. Its owner (the tool document) keeps it for its whole life: Cancel only hides it.

#include "tvDialog.h"

#include <string>
#include <vector>

class GLUquadric;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class hvpexLibBody;
class hvpexLibFacet;

class tvDebugToolDlg : public tvDialog {
public:
    explicit tvDebugToolDlg(QWidget* parent = nullptr);
    ~tvDebugToolDlg() override;

    void SetBody(hvpexLibBody* body) { m_body = body; }
    hvpexLibFacet* GetSelectedFacet() const { return m_selected; }
    void SetSelectedFacet(hvpexLibFacet* facet) { m_selected = facet; }
    bool IsShowRaySphere() const;
    bool IsShowTessellation() const;
    bool IsShowMidSurface() const;
    GLUquadric* GetQuadric() const { return m_quadric; }

    void SetTriangleDetails(const std::vector<std::string>& lines);
    void SetAlgorithmDetails(const std::vector<std::string>& lines);
    std::vector<std::string> TriangleDetails() const;
    std::vector<std::string> AlgorithmDetails() const;

    // "&Go": the facet of the typed face index and facet id becomes the selected one when both exist.
    void Go();
    // "&Save": the two lists to a chosen text file; false when nothing was written.
    bool Save();

    QLineEdit* FaceIdEdit() const { return m_faceId; }
    QLineEdit* FacetIdEdit() const { return m_facetId; }

protected:
    // The window's close box does nothing; Cancel hides it.
    void closeEvent(QCloseEvent* event) override;

private:
    QListWidget* m_triangleList = nullptr;   // 1001
    QListWidget* m_algorithmList = nullptr;  // 1000
    GLUquadric* m_quadric = nullptr;         // owned
    QCheckBox* m_showRay = nullptr;          // 1011
    QCheckBox* m_showTessellation = nullptr; // 1010
    QCheckBox* m_showMidSurface = nullptr;   // 1012
    hvpexLibBody* m_body = nullptr;          // not owned
    hvpexLibFacet* m_selected = nullptr;     // not owned
    QLineEdit* m_faceId = nullptr;           // 1006
    QLineEdit* m_facetId = nullptr;          // 1007
};
