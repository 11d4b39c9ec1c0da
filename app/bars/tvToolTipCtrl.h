#pragma once
// Tool tips for the controls of a page or panel (controls found by their object name, the control id).
// Tip texts may be given again at relay time, so that a tip follows what its control shows now.

#include <QString>

#include <vector>

class QEvent;
class QWidget;

class tvToolTipCtrl {
public:
    explicit tvToolTipCtrl(QWidget* parent);
    virtual ~tvToolTipCtrl();
    tvToolTipCtrl(const tvToolTipCtrl&) = delete;
    tvToolTipCtrl& operator=(const tvToolTipCtrl&) = delete;

    // The text must outlive the tool when keep is false: it is remembered, not copied.
    bool AddTool(int controlId, const char* text, bool keep);
    // Sets every remembered text on its tool again; the event then goes its way.
    void RelayEvent(QEvent* event);
    void RelayEventWithText(QEvent* event, int controlId, const char* text);

    // The tip now set on the control; empty when it has none.
    QString ToolText(int controlId) const;
    bool IsActive() const { return m_active; }

private:
    QWidget* Control(int controlId) const;

    struct Pair {
        int controlId;
        const char* text;
    };
    QWidget* m_parent;
    std::vector<Pair> m_remembered;
    bool m_active = false;
};
