#pragma once
// The method dialog of the thickness checker's and the 2D section's documents: the choices the shell
// and the tools read and write, and the modal run. This base has no window: its run keeps the choices
// and answers Calculate, which is what a batch run wants; the program's dialog overrides the run.

#include <string>

enum class tvMethod : int { Ray = 0, Sphere = 1, MultiRay = 2 };

// The dialog's modal answers.
inline constexpr int kMethodDlgOk = 1;
inline constexpr int kMethodDlgCancel = 2;

class tvSelectMethodDlg {
public:
    virtual ~tvSelectMethodDlg() = default;

    // caption := the text, then the modal run; kMethodDlgOk for Calculate, kMethodDlgCancel for Cancel.
    virtual int DoModalWithCaption(const std::string& caption);
    // Whether the dialog's window is open, and ending it as Cancel.
    virtual bool IsOpen() const { return false; }
    virtual void EndCancel() {}

    // The toolkit's operation code of the method index: 0 one ray, 2 sphere, 1 five rays, 3 clearance
    // sphere; -1 for an index outside 0..3.
    int GetMethod() const;
    int GetThicknessOption() const { return m_displayOption; }
    void SetThicknessOption(int option) { m_displayOption = option; }
    void SetCalculateEnabled(bool on) { m_calculateEnabled = on ? 1 : 0; }

    int m_calculateEnabled = 1;
    int m_method = static_cast<int>(tvMethod::Ray);
    int m_ignoreEdges = 0;       // "Ignore Thickness at Edges"
    std::string m_thresholdText; // "Thickness Values Below:"
    bool m_readRegistry = true;  // reload the edge choice from the registry at the next opening
    std::string m_caption;
    int m_displayOption = 0; // sphere method: 0 Diameter, 1 Contact Distance
};
