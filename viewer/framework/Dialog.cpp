#include "Dialog.h"

#include <QApplication>
#include <QFontMetrics>

#include "MessageBox.h"

CDialog::CDialog(QWidget* parent, int cx, int cy) : QDialog(parent)
{
    // The dialog base units of the font, measured as the window system does.
    const QFontMetrics fm(font());
    // The 52 letters divided by 26 give twice the average width, which is then halved with
    // rounding: 364 pixels give 14, then 15 / 2 = 7.
    const int avg =
        (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    if (avg > 0)
        m_nBaseX = avg;
    if (fm.height() > 0)
        m_nBaseY = fm.height();
    setFixedSize(DluX(cx), DluY(cy));
}

int CDialog::DoModal()
{
    m_bEnded = false;
    m_nEndResult = 0;
    OnInitDialog();
    if (m_bEnded)
        return m_nEndResult;
    CFocusReturn focusBack;
    exec();
    return m_nEndResult;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(bool) { }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    DoDataExchange(bSaveAndValidate != FALSE);
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    // Recorded before done, which lets exec return and DoModal read the result.
    m_bEnded = true;
    m_nEndResult = nResult;
    done(nResult);
}

CFocusReturn::CFocusReturn() : m_pWindow(QApplication::activeWindow()), m_pFocus(QApplication::focusWidget()) { }

CFocusReturn::~CFocusReturn()
{
    if (m_pWindow && m_pWindow->isVisible())
        m_pWindow->activateWindow();
    if (m_pFocus && m_pFocus->isVisible() && m_pFocus->isEnabled())
        m_pFocus->setFocus(Qt::OtherFocusReason);
}
