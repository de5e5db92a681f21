// The Find dialog with a started application: it opens empty with the
// history in its list, direction Down and letter case off; leaving the
// find-what box or choosing a history entry moves the text to the front of
// the history; the fields read after OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "FindDlg.h"
#include "ViewerFixture.h"

namespace {

class FindDlgTest : public klrtest::ViewerFixture {
protected:
    void SetUp() override
    {
        // The base set-up and Start come first, since the history belongs to the application
        // object.
        ViewerFixture::SetUp();
        Start();
        // The slots are emptied first, so that the tests can rely on exactly three entries.
        for (std::string& s : m_app->m_strFindHistory)
            s.clear();
        // Each added text goes to the front, so adding them in reverse leaves alpha, beta, gamma.
        m_app->AddToFindHistory("gamma");
        m_app->AddToFindHistory("beta");
        m_app->AddToFindHistory("alpha");
    }
    std::vector<std::string> History() const
    {
        // Unused slots hold empty strings and are left out, which lets the tests compare just the
        // real entries.
        std::vector<std::string> out;
        for (const std::string& s : m_app->m_strFindHistory)
            if (!s.empty())
                out.push_back(s);
        return out;
    }
    static std::vector<std::string> Entries(const QComboBox* box)
    {
        // These are the list entries; the text in the edit field is separate and is checked
        // through currentText().
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i)
            out.push_back(box->itemText(i).toStdString());
        return out;
    }
};

TEST_F(FindDlgTest, OpensEmptyWithTheHistoryDownAndLetterCaseOff)
{
    CFindDlg dlg(AppServices());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Find"));
    // Text set before the dialog is initialised must not show up in the box.
    dlg.m_strFindWhat = "left over";
    // Called directly, this prepares the controls without showing the dialog or running an event
    // loop.
    dlg.OnInitDialog();
    EXPECT_EQ(Entries(dlg.m_wndFindWhat), (std::vector<std::string> {"alpha", "beta", "gamma"}));
    EXPECT_TRUE(dlg.m_wndFindWhat->currentText().isEmpty());
    EXPECT_TRUE(dlg.m_pDown->isChecked());
    EXPECT_FALSE(dlg.m_pUp->isChecked());
    EXPECT_FALSE(dlg.m_pMatchCase->isChecked());
    EXPECT_EQ(dlg.m_pFind->text(), QStringLiteral("&Find"));
    EXPECT_TRUE(dlg.m_pFind->isDefault());
}

TEST_F(FindDlgTest, LeavingTheBoxPutsItsTextFirst)
{
    CFindDlg dlg(AppServices());
    dlg.OnInitDialog();
    dlg.OnKillFocusFindWhat(); // empty: nothing happens
    EXPECT_EQ(History(), (std::vector<std::string> {"alpha", "beta", "gamma"}));
    dlg.m_wndFindWhat->setEditText(QStringLiteral("beta"));
    dlg.OnKillFocusFindWhat();
    // A text already in the history is moved, not added a second time: beta goes from second to
    // first and there are still three entries.
    EXPECT_EQ(History(), (std::vector<std::string> {"beta", "alpha", "gamma"}));
    // The box's own list is refilled as well, with the new first entry as the current one.
    EXPECT_EQ(Entries(dlg.m_wndFindWhat), History());
    EXPECT_EQ(dlg.m_wndFindWhat->currentIndex(), 0);
    EXPECT_EQ(dlg.m_wndFindWhat->currentText(), QStringLiteral("beta"));
    dlg.m_wndFindWhat->setEditText(QStringLiteral("delta"));
    dlg.OnKillFocusFindWhat();
    // A new text pushes the others back by one, and their order stays.
    EXPECT_EQ(History(), (std::vector<std::string> {"delta", "beta", "alpha", "gamma"}));
}

TEST_F(FindDlgTest, ChoosingAHistoryEntryPutsItFirst)
{
    CFindDlg dlg(AppServices());
    dlg.OnInitDialog();
    // Index 2 is gamma, the last of the three. The handler takes the position in the list as it
    // stood before the move.
    dlg.OnSelEndOkFindWhat(2);
    EXPECT_EQ(History(), (std::vector<std::string> {"gamma", "alpha", "beta"}));
    EXPECT_EQ(dlg.m_wndFindWhat->currentText(), QStringLiteral("gamma"));
    // -1 (no entry) and 9 (past the end) name no entry and must leave the history as it is.
    dlg.OnSelEndOkFindWhat(-1);
    dlg.OnSelEndOkFindWhat(9);
    EXPECT_EQ(History(), (std::vector<std::string> {"gamma", "alpha", "beta"}));
}

TEST_F(FindDlgTest, FindGivesTheTextDirectionAndLetterCase)
{
    CFindDlg dlg(AppServices());
    // The timer is set before DoModal and fires inside its event loop. With the dialog as context
    // object, the call is dropped if the dialog is gone.
    QTimer::singleShot(0, &dlg, [&dlg] {
        dlg.m_pMatchCase->setChecked(true);
        dlg.m_pUp->setChecked(true);
        // The box needs the focus first: the history entry checked at the end comes from losing
        // it.
        dlg.m_wndFindWhat->setFocus(Qt::OtherFocusReason);
        dlg.m_wndFindWhat->setEditText(QStringLiteral("epsilon"));
        dlg.m_pFind->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strFindWhat, "epsilon");
    // 0 stands for Up, the button checked above.
    EXPECT_EQ(dlg.m_nDirection, 0);
    EXPECT_EQ(dlg.m_bMatchCase, TRUE);
    // The box lost the focus as the dialog closed.
    EXPECT_EQ(History(), (std::vector<std::string> {"epsilon", "alpha", "beta", "gamma"}));
}

TEST_F(FindDlgTest, CancelAlsoKeepsATextLeftInTheBoxInTheHistory)
{
    CFindDlg dlg(AppServices());
    QTimer::singleShot(0, &dlg, [&dlg] {
        dlg.m_wndFindWhat->setFocus(Qt::OtherFocusReason);
        dlg.m_wndFindWhat->setEditText(QStringLiteral("beta"));
        // Cancelling still takes the focus from the box, so beta moves to the front although the
        // result is IDCANCEL.
        dlg.reject();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(History(), (std::vector<std::string> {"beta", "alpha", "gamma"}));
}

TEST_F(FindDlgTest, ReopensEmptyWhateverWasSearchedBefore)
{
    {
        // The inner block destroys the first dialog, so the second one is a fresh object and could
        // get old settings only from state kept outside the dialog.
        CFindDlg dlg(AppServices());
        QTimer::singleShot(0, &dlg, [&dlg] {
            dlg.m_pUp->setChecked(true);
            dlg.m_pMatchCase->setChecked(true);
            dlg.m_wndFindWhat->setEditText(QStringLiteral("zeta"));
            dlg.m_pFind->click();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    CFindDlg dlg(AppServices());
    QTimer::singleShot(0, &dlg, [&dlg] {
        EXPECT_TRUE(dlg.m_wndFindWhat->currentText().isEmpty());
        EXPECT_TRUE(dlg.m_pDown->isChecked());
        EXPECT_FALSE(dlg.m_pMatchCase->isChecked());
        // The checks run while the dialog is open, and it must then be ended or DoModal would not
        // return.
        dlg.m_pCancel->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

} // namespace

namespace {

TEST_F(FindDlgTest, EnterInTheFindWhatBoxFinds)
{
    CFindDlg dlg(AppServices());
    QTimer::singleShot(0, &dlg, [&dlg] {
        dlg.m_wndFindWhat->setFocus(Qt::OtherFocusReason);
        dlg.m_wndFindWhat->setEditText(QStringLiteral("eta"));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key goes to the line edit inside the combo box, where typing arrives. sendEvent
        // handles it before returning, so the event may live on the stack.
        QApplication::sendEvent(dlg.m_wndFindWhat->lineEdit(), &press);
        // If Enter did not end the dialog, it is cancelled here, so that the test fails on the
        // result and does not hang.
        if (dlg.isVisible())
            dlg.reject();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strFindWhat, "eta");
    EXPECT_EQ(History().front(), "eta");
}

} // namespace

namespace {

TEST_F(FindDlgTest, TheFocusStartsInTheFindWhatBoxWithItsTextSelected)
{
    CFindDlg dlg(AppServices());
    dlg.OnInitDialog();
    dlg.show();
    // focusWidget() answers for the active window, so the dialog is made active explicitly and
    // does not depend on a window manager.
    QApplication::setActiveWindow(&dlg);
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    // An editable combo box may pass its focus on to its line edit, so either one counts.
    ASSERT_TRUE(focus == dlg.m_wndFindWhat || focus == dlg.m_wndFindWhat->lineEdit());
    // What the reader types at once is the text to find; Enter finds it.
    for (const char* key : {"n", "e", "t"}) {
        // The key code is 0 and the letter is in the event's text, which is what the line edit
        // inserts.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    EXPECT_EQ(dlg.m_wndFindWhat->currentText(), QStringLiteral("net"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
    // The dialog was shown without DoModal, so there is no return value; the end and its result
    // are read from the dialog itself.
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetEndResult(), IDOK);
    EXPECT_EQ(dlg.m_strFindWhat, "net");
}

TEST_F(FindDlgTest, NoCaptionIsCutAndTheDirectionButtonsSitInTheirGroup)
{
    // The font belongs to the whole application, so it is kept here to be put back after each
    // size.
    const QFont original = QApplication::font();
    for (int points : {6, 9, 16}) {
        QFont f = original;
        f.setPointSize(points);
        // The font is set before the dialog is made, so that the layout is worked out with it.
        QApplication::setFont(f);
        {
            CFindDlg dlg(AppServices());
            dlg.OnInitDialog();
            // The dialog's rectangle is in its own coordinates, and geometry() is in those of the
            // parent. The comparisons below therefore need the controls to be direct children of
            // the dialog, the direction buttons included: siblings of the group box, not its
            // children.
            const QRect all = dlg.rect();
            // The group box and label are looked up by type alone, so a second one of either in
            // the dialog would make these lookups ambiguous.
            auto* group = dlg.findChild<QGroupBox*>();
            auto* label = dlg.findChild<QLabel*>();
            ASSERT_NE(group, nullptr);
            ASSERT_NE(label, nullptr);
            for (QWidget* w : std::initializer_list<QWidget*> {dlg.m_pMatchCase, dlg.m_pUp, dlg.m_pDown, label,
                                                               dlg.m_pFind, dlg.m_pCancel}) {
                // The size hint is the width the control needs for its caption in the current
                // font; anything narrower would cut it.
                EXPECT_GE(w->width(), w->sizeHint().width()) << points << " pt " << w->metaObject()->className();
                EXPECT_TRUE(all.contains(w->geometry())) << points << " pt " << w->metaObject()->className();
            }
            EXPECT_TRUE(all.contains(group->geometry())) << points;
            EXPECT_TRUE(all.contains(dlg.m_wndFindWhat->geometry())) << points;
            for (QRadioButton* r : {dlg.m_pUp, dlg.m_pDown}) {
                EXPECT_TRUE(group->geometry().contains(r->geometry())) << points;
                // Below the group's caption.
                EXPECT_GE(r->y(), group->y() + group->fontMetrics().height()) << points;
            }
            // Growing text must not push neighbours into each other either, so the pairs that
            // stand close together are checked for overlap.
            EXPECT_FALSE(dlg.m_pUp->geometry().intersects(dlg.m_pDown->geometry())) << points;
            EXPECT_FALSE(dlg.m_pMatchCase->geometry().intersects(group->geometry())) << points;
            EXPECT_FALSE(label->geometry().intersects(dlg.m_wndFindWhat->geometry())) << points;
            EXPECT_FALSE(group->geometry().intersects(dlg.m_pFind->geometry())) << points;
        }
        QApplication::setFont(original);
    }
}

} // namespace
