/*
 * Shows the progress of a running print job and lets the user cancel it through one process-wide
 * flag. Creating the window clears the flag; its Cancel path sets it and hides the window. The
 * print loop calls AbortProc, which lets waiting events run so that a click on Cancel can arrive,
 * then reports whether to go on. The text fields are reached by number through Field, and an
 * unknown number is ignored.
 */
#include "PrintingDialog.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "AnsiText.h"

namespace klr {
namespace {
bool g_bUserAbort = false;
}
bool UserAbort()
{
    return g_bUserAbort;
}
void SetUserAbort(bool bAbort)
{
    g_bUserAbort = bAbort;
}

// At most 64 rounds are run, so a steady stream of events cannot hold up the print job.
bool AbortProc()
{
    // Events waiting now are handled (the progress dialog's Cancel among
    // them); the loop stops as soon as the flag is set.
    for (int i = 0; i < 64 && !g_bUserAbort; ++i) {
        if (!QCoreApplication::instance())
            break;
        QCoreApplication::sendPostedEvents();
        if (!QCoreApplication::eventDispatcher() ||
            !QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            break;
    }
    return !g_bUserAbort;
}
} // namespace klr

CPrintingDialog::CPrintingDialog(QWidget* pParent) : QDialog(pParent)
{
    // The flag outlives the window, so a cancel left from an earlier job would stop this one at
    // once.
    klr::SetUserAbort(false);
    setWindowTitle(QStringLiteral("Dornick")); // the application name
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Printing", this), 0, 0, 1, 2);
    auto row = [&](int r, const char* label, int nID) {
        grid->addWidget(new QLabel(label, this), r, 0);
        auto* field = new QLabel(this);
        field->setObjectName(QString::number(nID));
        grid->addWidget(field, r, 1);
        return field;
    };
    m_pDocument = row(1, "Document :", 201);
    m_pPage = row(2, "Page :", 204);
    m_pPrinter = row(3, "Printer :", 202);
    m_pPort = row(4, "Port :", 203);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("2");
    grid->addWidget(cancel, 5, 0, 1, 2, Qt::AlignHCenter);
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    if (pParent)
        CenterOver(pParent->window());
}

void CPrintingDialog::CenterOver(QWidget* pWindow)
{
    // The size must be final before rect().center() is used to place the window.
    adjustSize();
    if (pWindow)
        move(pWindow->geometry().center() - rect().center());
}

QLabel* CPrintingDialog::Field(int nID) const
{
    switch (nID) {
    case 201:
        return m_pDocument;
    case 202:
        return m_pPrinter;
    case 203:
        return m_pPort;
    case 204:
        return m_pPage;
    default:
        return nullptr;
    }
}

void CPrintingDialog::SetDlgItemText(int nID, const std::string& text)
{
    if (QLabel* f = Field(nID))
        f->setText(klr::FromAnsi(text));
}

std::string CPrintingDialog::GetDlgItemText(int nID) const
{
    QLabel* f = Field(nID);
    return f ? klr::ToAnsi(f->text()) : std::string();
}

void CPrintingDialog::OnCancel()
{
    // Nothing is stopped or deleted here; the job ends when its loop next sees AbortProc return
    // false.
    klr::SetUserAbort(true);
    hide();
}
