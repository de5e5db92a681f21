// The busy cursor of an operation never stays over a message box: it goes
// while the box shows, whatever answers it, and comes back after.
#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

#include "MessageBox.h"
#include "WaitCursor.h"

namespace {

Qt::CursorShape Shape()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, GoesWhileAMessageBoxShowsAndComesBack)
{
    std::vector<Qt::CursorShape> seen;
    MessageBoxHook previous = SetMessageBoxHook([&](const std::string&, unsigned) {
        seen.push_back(Shape());
        return IDOK;
    });
    {
        CWaitCursor outer;
        EXPECT_EQ(Shape(), Qt::WaitCursor);
        {
            CWaitCursor inner;
            EXPECT_EQ(AfxMessageBox("Error on Save file report", MB_ICONSTOP), IDOK);
            EXPECT_EQ(Shape(), Qt::WaitCursor);
        }
        EXPECT_EQ(AfxMessageBox("Error : Invalid report", MB_OK), IDOK);
        EXPECT_EQ(Shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(seen, (std::vector<Qt::CursorShape> {Qt::ArrowCursor, Qt::ArrowCursor}));
    SetMessageBoxHook(previous);
}

} // namespace
