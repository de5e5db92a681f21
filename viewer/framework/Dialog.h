// Base of the viewer's modal dialogs in the framework's manner: DoModal runs
// OnInitDialog and then the dialog's own loop; OK and Cancel (the buttons,
// Enter, Escape and the close box) reach OnOK and OnCancel; DoDataExchange
// moves the fields to and from the controls. A dialog can be driven without
// its loop: OnInitDialog, the handlers and EndDialog work on a hidden
// dialog, and GetEndResult tells how it ended.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QRect>

#include "Gdi.h"
#include "MessageBox.h"
#include "WinTypes.h"

class CDialog : public QDialog {
public:
    // cx, cy: the template's size in dialog units.
    CDialog(QWidget* parent, int cx, int cy);

    // OnInitDialog, then the modal loop unless the dialog already ended;
    // the code given to EndDialog.
    virtual int DoModal();
    // Puts the fields into the controls; TRUE.
    virtual BOOL OnInitDialog();
    // Takes the fields from the controls and ends with IDOK.
    virtual void OnOK();
    // Ends with IDCANCEL.
    virtual void OnCancel();
    // bSaveAndValidate: controls to fields, else fields to controls.
    virtual void DoDataExchange(bool bSaveAndValidate);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void EndDialog(int nResult);

    bool IsEnded() const { return m_bEnded; }
    int GetEndResult() const { return m_nEndResult; }

    // Dialog units in pixels: a quarter of the dialog font's average
    // character width across, an eighth of its height down.
    int DluX(int x) const { return x * m_nBaseX / 4; }
    int DluY(int y) const { return y * m_nBaseY / 8; }
    QRect DluRect(int x, int y, int cx, int cy) const { return QRect(DluX(x), DluY(y), DluX(cx), DluY(cy)); }

    // Enter on the default button, Escape and the close box.
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    int m_nBaseX = 6;
    int m_nBaseY = 13;
    bool m_bEnded = false;
    int m_nEndResult = 0;
};

// While it lives, a modal dialog or message box runs; then the window that
// was active and the widget that had the keyboard focus get them back. A
// dialog without an owner hands them back to no window by itself.
class CFocusReturn {
public:
    CFocusReturn();
    ~CFocusReturn();
    CFocusReturn(const CFocusReturn&) = delete;
    CFocusReturn& operator=(const CFocusReturn&) = delete;

private:
    QPointer<QWidget> m_pWindow;
    QPointer<QWidget> m_pFocus;
};
