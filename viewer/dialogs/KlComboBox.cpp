/*
 * Paints a combo box's list and its closed field through Win32-style owner-draw calls on top of
 * Qt. A row has no text, only a key in its item data; the text, colour and sort values are in
 * m_pItems under that key, and GetItem leads from one to the other. The delegate and paintEvent
 * both go through klr::PaintComboItem, which wraps the QPainter in a CDC and calls DrawItem. A key
 * is not a row number: sorting can put a later key in an earlier row.
 */
#include "KlComboBox.h"

#include <cstring>
#include <limits>

#include <QFontInfo>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "Brush.h"
#include "Font.h"
#include "QPainterDevice.h"

namespace {

// Item data role of the list entries: the entry's item index.
constexpr int kIndexRole = Qt::UserRole;

// Hands the list's drawing and measuring to the box's owner-draw operations.
class KlComboDelegate : public QStyledItemDelegate {
public:
    explicit KlComboDelegate(CKlComboBox* box) : QStyledItemDelegate(box), m_box(box) { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Translates Qt's selected and focus flags into the ODS_ bits that DrawItem receives.
        UINT state = (option.state & QStyle::State_Selected) ? UINT(ODS_SELECTED) : 0u;
        if (option.state & QStyle::State_HasFocus)
            state |= ODS_FOCUS;
        klr::PaintComboItem(m_box, painter, option.rect, index.row(), ODA_DRAWENTIRE, state);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        MEASUREITEMSTRUCT mis;
        mis.itemID = index.row();
        mis.itemData = index.data(kIndexRole).toLongLong();
        // Offers the width at hand, or 0 without one; it comes back unchanged unless MeasureItem
        // sets another.
        mis.itemWidth = static_cast<UINT>(option.rect.width() > 0 ? option.rect.width() : 0);
        m_box->MeasureItem(&mis);
        return QSize(static_cast<int>(mis.itemWidth), static_cast<int>(mis.itemHeight));
    }

private:
    CKlComboBox* m_box;
};

// Text with tabs expanded to the stops (relative to xOrigin): one stop
// repeats every stops[0]; several are taken in turn, and a tab past the
// last one advances by the width of a blank.
void TabbedTextOut(CDC* pDC, int x, int y, const std::string& text, int nStops, const int* pStops, int xOrigin)
{
    int cx = x;
    std::size_t begin = 0;
    // After a tab at the very end begin equals the size; the loop then runs once more, draws
    // nothing and stops.
    while (begin <= text.size()) {
        std::size_t tab = text.find('\t', begin);
        std::size_t end = tab == std::string::npos ? text.size() : tab;
        if (end > begin) {
            pDC->ExtTextOut(cx, y, 0, nullptr, text.data() + begin, static_cast<UINT>(end - begin), nullptr);
            cx += pDC->GetTextExtent(text.substr(begin, end - begin)).cx;
        }
        if (tab == std::string::npos)
            break;
        int rel = cx - xOrigin;
        int next = -1;
        if (nStops == 1 && pStops[0] > 0) {
            // With a stop of 40, an origin of 10 and text ending at 65, rel is 55, next is (55 /
            // 40 + 1) * 40 = 80 and cx becomes 90. Text ending exactly on a stop moves to the next
            // one.
            next = (rel / pStops[0] + 1) * pStops[0];
        } else {
            // With stops 30 and 90, a rel of 50 goes to 90; a rel of 95 finds none and advances by
            // a blank.
            for (int i = 0; i < nStops; ++i)
                if (pStops[i] > rel) {
                    next = pStops[i];
                    break;
                }
        }
        cx = next >= 0 ? xOrigin + next : cx + pDC->GetTextExtent(" ").cx;
        begin = tab + 1;
    }
}

} // namespace

CKlComboBox::CKlComboBox(QWidget* parent) : QComboBox(parent), m_pItems(std::make_unique<ItemMap>())
{
    // The box is the delegate's parent and deletes it; setItemDelegate does not take ownership.
    setItemDelegate(new KlComboDelegate(this));
}

CKlComboBox::~CKlComboBox() = default;

// Returns the key of the new entry for GetItem, which need not be its row when m_bSort is set. A
// null text adds nothing and returns the key of the last entry added.
int CKlComboBox::AddItem(const char* text, COLORREF crText, double dSortKey, int nId)
{
    if (!text)
        return m_nLastIndex;
    auto item = std::make_unique<CKlComboObj>();
    item->m_strText = text;
    item->m_crText = crText;
    item->m_dSortKey = dSortKey;
    item->m_nId = nId;
    // The entry must be in the map before the search for its place, because CompareItem looks both
    // entries up by key and treats an unknown one as equal.
    ++m_nLastIndex;
    (*m_pItems)[m_nLastIndex] = std::move(item);

    // The list holds no strings of its own (no typing to an entry, as an
    // owner-drawn list without strings); the drawing is DrawItem's.
    int position = count();
    if (m_bSort) {
        // The new entry goes in front of the first entry that sorts after it.
        position = 0;
        for (; position < count(); ++position) {
            // With sort keys 1 and 3 in the list, a new 2 compares as 1 and then as -1, and goes
            // in at position 1. An equal entry goes behind those already there, so the order of
            // adding is kept.
            COMPAREITEMSTRUCT c;
            c.itemData1 = m_nLastIndex;
            c.itemData2 = itemData(position, kIndexRole).toLongLong();
            if (CompareItem(&c) < 0)
                break;
        }
    }
    // Read before the insertion, since Qt selects the first item put into an empty box by itself.
    const int selected = currentIndex();
    insertItem(position, QString(), QVariant::fromValue<qlonglong>(m_nLastIndex));
    // Adding never selects: a drop-down list starts without a selection.
    if (selected < 0)
        setCurrentIndex(-1);
    return m_nLastIndex;
}

void CKlComboBox::ResetContent()
{
    // Drops the entries together with the rows, so pointers from GetItem are invalid afterwards.
    // Keys start at 0 again.
    m_pItems->clear();
    m_nLastIndex = -1;
    SendResetContent();
}

void CKlComboBox::SendResetContent()
{
    // Empties only the rows; the entries in m_pItems stay until ResetContent clears them.
    clear();
}

BOOL CKlComboBox::SetTabStops(int nTabStops, int* pTabStops)
{
    if (nTabStops <= 0 || !pTabStops)
        return FALSE;
    // The array is kept by pointer, not copied, so it must outlive its use in drawing. A refused
    // call leaves the earlier stops in place.
    m_nTabStops = nTabStops;
    m_pTabStops = pTabStops;
    return TRUE;
}

CKlComboObj* CKlComboBox::GetItem(long long itemData) const
{
    // Checked before the cast, as a value such as 4294967296 would otherwise shrink to 0 and find
    // the wrong entry. The map owns the returned object.
    if (itemData < 0 || itemData > std::numeric_limits<int>::max())
        return nullptr;
    auto it = m_pItems->find(static_cast<int>(itemData));
    return it == m_pItems->end() ? nullptr : it->second.get();
}

int CKlComboBox::GetSelectedId() const
{
    const int cur = currentIndex();
    // 0 stands for no selection, so an entry added with the id 0 cannot be told apart from none.
    if (cur < 0)
        return 0;
    const CKlComboObj* item = GetItem(itemData(cur, kIndexRole).toLongLong());
    return item ? item->m_nId : 0;
}

void CKlComboBox::DrawLook(DRAWITEMSTRUCT* pDis, const CKlComboObj& item, bool bSelected)
{
    CDC* pDC = pDis->pDC;
    const COLORREF bk = bSelected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
    const COLORREF fg = bSelected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : item.m_crText;
    pDC->SetBkColor(bk);
    pDC->SetTextColor(fg);
    CBrush brush;
    brush.CreateSolidBrush(bk);
    // The whole rectangle is filled first, because tabbed text is drawn in pieces and leaves gaps
    // between them.
    pDC->FillRect(&pDis->rcItem, &brush);
    const RECT& r = pDis->rcItem;
    if (m_nTabStops > 0 && m_pTabStops)
        TabbedTextOut(pDC, r.left, r.top, item.m_strText, m_nTabStops, m_pTabStops, r.left);
    else
        pDC->ExtTextOut(r.left, r.top, ETO_OPAQUE, &r, item.m_strText.data(), static_cast<UINT>(item.m_strText.size()),
                        nullptr);
}

void CKlComboBox::DrawItem(DRAWITEMSTRUCT* pDis)
{
    if (!pDis || !pDis->pDC)
        return;
    const CKlComboObj* item = GetItem(pDis->itemData);
    if (!item)
        return;
    // Changed only after the checks above, so every path that sets the mode also reaches the line
    // that restores it.
    const int oldMode = pDis->pDC->SetBkMode(TRANSPARENT);
    if (pDis->itemAction & ODA_DRAWENTIRE)
        DrawLook(pDis, *item, (pDis->itemState & ODS_SELECTED) != 0);
    if (pDis->itemAction & ODA_SELECT)
        DrawLook(pDis, *item, (pDis->itemState & ODS_SELECTED) != 0);
    pDis->pDC->SetBkMode(oldMode);
}

void CKlComboBox::MeasureItem(MEASUREITEMSTRUCT* pMis)
{
    if (pMis)
        pMis->itemHeight = 15;
}

// Negative puts the first entry in front. Sort text is compared byte by byte, so "B" comes before
// "a"; without it the numeric key decides, and the id breaks ties.
int CKlComboBox::CompareItem(COMPAREITEMSTRUCT* pCis)
{
    if (!pCis)
        return 0;
    const CKlComboObj* a = GetItem(pCis->itemData1);
    const CKlComboObj* b = GetItem(pCis->itemData2);
    if (!a || !b)
        return 0;
    if (!a->m_strSortText.empty()) {
        const int c = std::strcmp(a->m_strSortText.c_str(), b->m_strSortText.c_str());
        if (c != 0)
            return c < 0 ? -1 : 1;
    } else if (a->m_dSortKey != b->m_dSortKey) {
        return a->m_dSortKey < b->m_dSortKey ? -1 : 1;
    }
    if (a->m_nId == b->m_nId)
        return 0;
    // The larger id comes first: 7 against 3 gives -1.
    return a->m_nId > b->m_nId ? -1 : 1;
}

void CKlComboBox::paintEvent(QPaintEvent*)
{
    // The frame and the arrow as the style draws them, the selection field
    // owner-drawn like the list.
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // Marks the closed field, so DrawItem can tell it from a list row. With the focus it is drawn
    // in the highlight colours.
    UINT state = ODS_COMBOBOXEDIT;
    if (hasFocus())
        state |= ODS_SELECTED | ODS_FOCUS;
    if (currentIndex() >= 0)
        klr::PaintComboItem(this, &painter, field, currentIndex(), ODA_DRAWENTIRE, state);
}

namespace klr {

void PaintComboItem(CKlComboBox* box, QPainter* painter, const QRect& rect, int row, UINT action, UINT state)
{
    // A row outside the list draws nothing.
    if (!box || !painter || row < 0 || row >= box->count())
        return;
    DeviceCaps caps;
    if (QPaintDevice* device = painter->device()) {
        caps.dpiX = device->logicalDpiX();
        caps.dpiY = device->logicalDpiY();
        caps.horzRes = caps.physWidth = device->width();
        caps.vertRes = caps.physHeight = device->height();
    }
    caps.canReadBack = false;
    painter->save();
    painter->setClipRect(rect);
    LOGFONT lf;
    const QFontInfo info(box->font());
    // A negative height asks for the height of the characters rather than of the line cell, which
    // matches a pixel size: 13 pixels give -13.
    lf.lfHeight = -info.pixelSize();
    lf.lfWeight = info.bold() ? 700 : 400;
    SetFaceName(lf, info.family().toLatin1().toStdString());
    CFont font;
    font.CreateFontIndirect(&lf);
    {
        // The inner block ends the DC, then the backend, before the painter's state is restored.
        QPainterDevice backend(painter, caps);
        CDC dc(&backend);
        dc.SelectObject(&font);
        DRAWITEMSTRUCT dis;
        dis.itemID = row;
        dis.itemAction = action;
        dis.itemState = state;
        dis.pDC = &dc;
        // QRect's right and bottom lie inside the rectangle, those of RECT just outside: left 0
        // and width 100 give right() 99 and a RECT right of 100.
        dis.rcItem = RECT {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
        dis.itemData = box->itemData(row, kIndexRole).toLongLong();
        box->DrawItem(&dis);
        // Takes font out of the DC, as a GDI object should not be deleted while it is selected.
        dc.SelectStockObject(SYSTEM_FONT);
    }
    painter->restore();
}

} // namespace klr
