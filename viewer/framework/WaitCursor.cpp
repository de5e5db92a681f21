/*
 * Shows the wait cursor through Qt's stack of override cursors, and installs a message box hook
 * that empties the stack while a box shows and refills it afterwards. TakenDown holds one saved
 * stack for each open box, so nested boxes restore in reverse order.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

#include <vector>

#include "MessageBox.h"

namespace {

// The cursors taken down for each message box showing, innermost last.
std::vector<std::vector<QCursor>>& TakenDown()
{
    static std::vector<std::vector<QCursor>> taken;
    return taken;
}

void AroundMessageBox(bool bShowing)
{
    if (!qGuiApp)
        return;
    auto& taken = TakenDown();
    if (bShowing) {
        std::vector<QCursor> cursors;
        while (const QCursor* c = QGuiApplication::overrideCursor()) {
            cursors.push_back(*c);
            QGuiApplication::restoreOverrideCursor();
        }
        taken.push_back(std::move(cursors));
        return;
    }
    if (taken.empty())
        return;
    const std::vector<QCursor> cursors = std::move(taken.back());
    taken.pop_back();
    // The cursors were saved top first, so they go back in reverse to rebuild the same stack.
    for (auto it = cursors.rbegin(); it != cursors.rend(); ++it)
        QGuiApplication::setOverrideCursor(*it);
}

} // namespace

CWaitCursor::CWaitCursor()
{
    if (qGuiApp) {
        // The static initializer installs the hook just once, with the first wait cursor.
        static const bool installed = (SetMessageBoxAround(AroundMessageBox), true);
        (void)installed;
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_bShown = true;
    }
}

CWaitCursor::~CWaitCursor()
{
    if (m_bShown && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}
