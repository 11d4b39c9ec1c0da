#pragma once
// The method dialog of the thickness checker's and the 2D section's documents: the fields the
// shell and the tools read and write (the dialog itself belongs to the tools).

#include <string>

enum class tvMethod : int { Ray = 0, Sphere = 1, MultiRay = 2 };

class tvSelectMethodDlg {
public:
    virtual ~tvSelectMethodDlg() = default;
    int m_method = static_cast<int>(tvMethod::Ray);
    int m_ignoreEdges = 0;       // "Ignore Thickness at Edges"
    std::string m_thresholdText; // "Thickness Values Below:"
    int m_displayOption = 0;     // sphere method: 0 Diameter, 1 Contact Distance
};
