/*
 * Shows the wait cursor while the object lives; m_bShown pairs each restore with its own override.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

CWaitCursor::CWaitCursor()
{
    if (qGuiApp) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_bShown = true;
    }
}

CWaitCursor::~CWaitCursor()
{
    if (m_bShown && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}
