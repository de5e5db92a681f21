/*
 * Asks for the text, direction and letter case of a search, and feeds the find history that the
 * services object keeps. The constructor places the controls from a template and then widens them
 * to fit their captions. Text enters the history when the reader leaves the find-what box, picks
 * from its list, or closes the dialog while still in the box; each time the list is refilled and
 * its first entry shown. The caller reads the choices from the members that OnOK sets.
 */
#include "FindDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

#include "AnsiText.h"

namespace {

// The group box's own style option, to ask where its contents go.
class DirectionGroup : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    QRect ContentsRect() const
    {
        QStyleOptionGroupBox opt;
        initStyleOption(&opt);
        // The result is in the group's own coordinates, so FitControls has to allow for the
        // group's position in the dialog.
        return style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxContents, this);
    }
};

// At least as large as the control's text needs, around the same middle.
void FitToText(QWidget* w)
{
    // Width grows to the right with the left edge fixed; neither side ever shrinks.
    const QSize hint = w->sizeHint();
    QRect r = w->geometry();
    r.setWidth(std::max(r.width(), hint.width()));
    if (hint.height() > r.height()) {
        // Read before setHeight, which moves the bottom edge and with it the middle. A control at
        // y 20, 10 high, has its middle at 24; with a hint of 16 it moves to 24 - 8 = 16 and
        // covers 16 to 31.
        const int middle = r.center().y();
        r.setHeight(hint.height());
        r.moveTop(middle - hint.height() / 2);
    }
    w->setGeometry(r);
}

} // namespace

// services is kept as a reference and must outlive the dialog.
CFindDlg::CFindDlg(klr::FrameServices& services, QWidget* parent) : CDialog(parent, 229, 55), m_services(services)
{
    setWindowTitle(QStringLiteral("Find"));
    // Controls in tab order.
    m_pMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_pMatchCase->setObjectName(QStringLiteral("1003"));
    m_pMatchCase->setGeometry(DluRect(7, 36, 49, 10));
    auto* group = new DirectionGroup(QStringLiteral("Direction"), this);
    group->setGeometry(DluRect(93, 21, 77, 31));
    group->setFocusPolicy(Qt::NoFocus);
    // The two radio buttons are children of the dialog, not of the group. Sharing a parent is what
    // makes them exclude each other.
    m_pUp = new QRadioButton(QStringLiteral("&Up"), this);
    m_pUp->setObjectName(QStringLiteral("1001"));
    m_pUp->setGeometry(DluRect(103, 34, 21, 10));
    m_pDown = new QRadioButton(QStringLiteral("&Down"), this);
    m_pDown->setObjectName(QStringLiteral("1002"));
    m_pDown->setGeometry(DluRect(130, 34, 30, 10));
    m_pFind = new QPushButton(QStringLiteral("&Find"), this);
    m_pFind->setGeometry(DluRect(175, 6, 50, 14));
    m_pFind->setDefault(true);
    connect(m_pFind, &QPushButton::clicked, this, [this] { OnOK(); });
    m_pCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancel->setGeometry(DluRect(175, 23, 50, 14));
    connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    auto* label = new QLabel(QStringLiteral("Fi&nd what :"), this);
    label->setGeometry(DluRect(7, 9, 38, 8));
    m_wndFindWhat = new QComboBox(this);
    m_wndFindWhat->setObjectName(QStringLiteral("1004"));
    m_wndFindWhat->setEditable(true);
    // Enter must not add the typed text to the list by itself; entries come only from the history
    // through FillFindCombo.
    m_wndFindWhat->setInsertPolicy(QComboBox::NoInsert);
    // No completion, so the search gets exactly what was typed.
    m_wndFindWhat->setCompleter(nullptr);
    m_wndFindWhat->setGeometry(DluRect(47, 8, 123, 12));
    label->setBuddy(m_wndFindWhat);
    // The group is a sibling of the buttons drawn inside it, so it goes to the bottom of the
    // stacking order, where it cannot cover them or take their clicks.
    group->lower();
    // Has to follow the creation of all controls, since it measures and moves every one of them.
    FitControls(label, group);
    m_wndFindWhat->installEventFilter(this);
    // The edit field exists only since setEditable(true), and it can hold the focus itself, so the
    // box and the field are both watched.
    m_wndFindWhat->lineEdit()->installEventFilter(this);
    // Queued: the box is refilled once its list has closed.
    connect(
        m_wndFindWhat, QOverload<int>::of(&QComboBox::activated), this,
        [this](int index) { OnSelEndOkFindWhat(index); }, Qt::QueuedConnection);
}

CFindDlg::~CFindDlg() = default;

// groupBox must be a DirectionGroup, as the cast is unchecked. The steps build on each other:
// captions, radio buttons, group, find-what box, push buttons and last the dialog's size.
void CFindDlg::FitControls(QLabel* label, QGroupBox* groupBox)
{
    // The template's places, moved and widened only where a caption would
    // otherwise be cut: every caption whole in any font, the direction
    // buttons inside their group under its caption.
    auto* group = static_cast<DirectionGroup*>(groupBox);
    for (QWidget* w : std::initializer_list<QWidget*> {m_pMatchCase, m_pUp, m_pDown, label})
        FitToText(w);
    // QRect's right() is the last pixel inside, hence the + 1: a button at x 100, 30 wide, ends at
    // 129 and the gap starts at 130.
    m_pDown->move(std::max(m_pDown->x(), m_pUp->geometry().right() + 1 + DluX(4)), m_pDown->y());

    const QRect inner = group->ContentsRect(); // in the group's coordinates
    QRect g = group->geometry();
    const int radiosTop = std::min(m_pUp->y(), m_pDown->y());
    const int radiosBottom = std::max(m_pUp->geometry().bottom(), m_pDown->geometry().bottom());
    // How far the buttons reach into the caption's area, in pixels. With the group at y 40,
    // buttons at 60 and contents from 25, need is 25 - (60 - 40) = 5; zero or less means there is
    // room.
    const int need = inner.top() - (radiosTop - g.top());
    if (need > 0) {
        // The caption needs more room above the buttons: the buttons go down.
        m_pUp->move(m_pUp->x(), m_pUp->y() + need);
        m_pDown->move(m_pDown->x(), m_pDown->y() + need);
    }
    const int bottomInset = g.height() - inner.bottom() - 1;
    // radiosBottom was measured before the buttons moved, so the shift is added here. A negative
    // need moved nothing and counts as 0.
    g.setBottom(std::max(g.bottom(), radiosBottom + std::max(0, need) + bottomInset));
    const int rightInset = g.width() - inner.right() - 1;
    g.setRight(std::max(g.right(), m_pDown->geometry().right() + rightInset + DluX(2)));
    group->setGeometry(g);

    const int editLeft = std::max(m_wndFindWhat->x(), label->geometry().right() + 1 + DluX(2));
    // The box ends level with the group's right edge, but keeps at least 40 units when a long
    // label pushes it right.
    m_wndFindWhat->setGeometry(editLeft, m_wndFindWhat->y(), std::max(DluX(40), g.right() + 1 - editLeft),
                               m_wndFindWhat->height());
    const int buttonsLeft = std::max(m_pFind->x(), g.right() + 1 + DluX(5));
    for (QPushButton* b : {m_pFind, m_pCancel})
        b->setGeometry(buttonsLeft, b->y(), std::max(b->width(), b->sizeHint().width()),
                       std::max(b->height(), b->sizeHint().height()));

    int right = 0, bottom = 0;
    // Direct children only: deeper widgets, such as the combo's edit field, give their geometry
    // relative to their own parent and would distort the extent.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        right = std::max(right, w->geometry().right() + 1);
        bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    setFixedSize(std::max(width(), right + DluX(4)), std::max(height(), bottom + DluY(3)));
}

BOOL CFindDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_services.FillFindCombo(m_wndFindWhat);
    // Filling the list may leave an entry selected, so the selection and the text are cleared to
    // open with an empty box.
    m_wndFindWhat->setCurrentIndex(-1);
    m_wndFindWhat->clearEditText();
    // The focus starts in the find-what box, its text selected, so that
    // what the reader types at once is the text to find.
    m_wndFindWhat->setFocus(Qt::OtherFocusReason);
    m_wndFindWhat->lineEdit()->selectAll();
    return TRUE;
}

void CFindDlg::OnOK()
{
    // Stores the choices in the members while the controls still hold them, for the caller to read
    // once the dialog has closed.
    UpdateData(TRUE);
    CDialog::OnOK();
}

void CFindDlg::DoDataExchange(bool bSaveAndValidate)
{
    if (bSaveAndValidate) {
        // 0 is up, 1 down and -1 neither. OnEditFind searches upward only for 0, so -1 goes
        // downward.
        m_nDirection = m_pUp->isChecked() ? 0 : m_pDown->isChecked() ? 1 : -1;
        m_strFindWhat = klr::ToAnsi(m_wndFindWhat->currentText());
        m_bMatchCase = m_pMatchCase->isChecked() ? TRUE : FALSE;
    } else {
        m_pUp->setChecked(m_nDirection == 0);
        m_pDown->setChecked(m_nDirection == 1);
        m_wndFindWhat->setEditText(klr::FromAnsi(m_strFindWhat));
        m_pMatchCase->setChecked(m_bMatchCase != FALSE);
    }
}

void CFindDlg::OnKillFocusFindWhat()
{
    // Refreshes all the members, not just the text. An empty box then leaves the history alone.
    UpdateData(TRUE);
    if (m_strFindWhat.empty())
        return;
    m_services.AddToFindHistory(m_strFindWhat);
    m_services.FillFindCombo(m_wndFindWhat);
    // This replaces the edit text with the list's first entry, and a later UpdateData(TRUE) reads
    // it back as the search text. So the history has to list the text just added first.
    m_wndFindWhat->setCurrentIndex(0);
}

void CFindDlg::OnSelEndOkFindWhat(int nIndex)
{
    std::string text;
    // The call is queued, so the list may have changed since the pick and the index is checked
    // again. The text is copied out because the refill below replaces the items.
    if (nIndex >= 0 && nIndex < m_wndFindWhat->count())
        text = klr::ToAnsi(m_wndFindWhat->itemText(nIndex));
    if (text.empty())
        return;
    m_services.AddToFindHistory(text);
    m_services.FillFindCombo(m_wndFindWhat);
    m_wndFindWhat->setCurrentIndex(0);
}

bool CFindDlg::FindWhatHasFocus() const
{
    // This is the dialog's own focus child, which it remembers even while another window is
    // active.
    const QWidget* f = focusWidget();
    return f && (f == m_wndFindWhat || f == m_wndFindWhat->lineEdit());
}

bool CFindDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_wndFindWhat || watched == m_wndFindWhat->lineEdit())) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Opening the box's own list or moving between the box and its
        // edit field keeps the focus in the box.
        QWidget* next = QApplication::focusWidget();
        // next is null when the focus leaves the application, which counts as leaving the box
        // unless a pop-up is the reason.
        const bool stays =
            fe->reason() == Qt::PopupFocusReason || next == m_wndFindWhat || next == m_wndFindWhat->lineEdit();
        // A focus loss caused by the dialog being hidden is ignored; done has dealt with the text
        // by then.
        if (!stays && !isHidden())
            OnKillFocusFindWhat();
    }
    return CDialog::eventFilter(watched, event);
}

void CFindDlg::done(int r)
{
    // Enter or Escape can close the dialog without the focus leaving the box, so the text is
    // recorded here, whatever r is. This must come before the base call, after which the dialog is
    // no longer visible.
    if (isVisible() && FindWhatHasFocus())
        OnKillFocusFindWhat();
    CDialog::done(r);
}
