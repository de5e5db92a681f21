// The owner-drawn drop-down list of the filter dialog's level boxes. Its
// entries are CKlComboObj records (text, colour, sort key, sort text, id)
// kept in a map by item index beside the list; the list entry's item data
// is that index. The level tree fills it through LevelTarget().
#pragma once
#include <map>
#include <memory>
#include <string>

#include <QComboBox>

#include "DC.h"
#include "LevelComboTarget.h"
#include "WinTypes.h"

class CKlComboObj {
public:
    std::string m_strText;
    COLORREF m_crText = 0;
    double m_dSortKey = 0.0;
    std::string m_strSortText;
    int m_nId = 0;
};

// What an owner-draw request carries, as the window system hands it over.
enum : UINT { ODA_DRAWENTIRE = 0x0001, ODA_SELECT = 0x0002, ODA_FOCUS = 0x0004 };
enum : UINT { ODS_SELECTED = 0x0001, ODS_FOCUS = 0x0010, ODS_COMBOBOXEDIT = 0x1000 };

struct DRAWITEMSTRUCT {
    int itemID = -1; // list position, -1 for an empty box
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    CDC* pDC = nullptr;
    RECT rcItem {};
    long long itemData = 0;
};

struct MEASUREITEMSTRUCT {
    int itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    long long itemData = 0;
};

struct COMPAREITEMSTRUCT {
    long long itemData1 = 0;
    long long itemData2 = 0;
};

class CKlComboBox : public QComboBox {
public:
    // Keyed by the whole item index: a 16-bit key would let the indexes of
    // a box with more than 65536 entries wrap onto earlier items.
    using ItemMap = std::map<int, std::unique_ptr<CKlComboObj>>;

    explicit CKlComboBox(QWidget* parent = nullptr);
    ~CKlComboBox() override;
    CKlComboBox(const CKlComboBox&) = delete;
    CKlComboBox& operator=(const CKlComboBox&) = delete;

    // Adds an entry; returns its new item index. A NULL text adds nothing
    // and returns the last index handed out.
    int AddItem(const char* text, COLORREF crText, double dSortKey, int nId);
    // Frees every item, restarts the indexes at 0 and empties the list.
    void ResetContent();
    // Empties the list alone (the box's reset message): the items stay in
    // the map and the indexes go on counting.
    void SendResetContent();
    // Tab stops for drawing; the array is the caller's and is not copied.
    virtual BOOL SetTabStops(int nTabStops, int* pTabStops);
    // Id of the selected entry's item; 0 when nothing is selected or the
    // item is unknown.
    int GetSelectedId() const;

    virtual void DrawItem(DRAWITEMSTRUCT* pDis);
    virtual void MeasureItem(MEASUREITEMSTRUCT* pMis);
    virtual int CompareItem(COMPAREITEMSTRUCT* pCis);

    // The sorted style: new entries go where CompareItem puts them.
    void SetSortStyle(bool bSort) { m_bSort = bSort; }
    // The box as the level tree fills it: its reset is the list's reset
    // message (SendResetContent), its add is AddItem.
    klr::LevelComboTarget* LevelTarget() { return &m_target; }

    // The item object of an item index, or nullptr.
    CKlComboObj* GetItem(long long itemData) const;

    std::unique_ptr<ItemMap> m_pItems;
    int m_nLastIndex = -1;
    int m_nTabStops = 0;
    int* m_pTabStops = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Target : public klr::LevelComboTarget {
    public:
        explicit Target(CKlComboBox* box) : m_box(box) { }
        void ResetContent() override { m_box->SendResetContent(); }
        int AddItem(const std::string& text, DWORD colour, double sortKey, long id) override
        {
            return m_box->AddItem(text.c_str(), colour, sortKey, static_cast<int>(id));
        }

    private:
        CKlComboBox* m_box;
    };

    void DrawLook(DRAWITEMSTRUCT* pDis, const CKlComboObj& item, bool bSelected);

    Target m_target {this};
    bool m_bSort = false;
};

namespace klr {
// Paints an owner-draw request of box onto a Qt painter through a device
// context over it, in the box's font.
void PaintComboItem(CKlComboBox* box, QPainter* painter, const QRect& rect, int row, UINT action, UINT state);
} // namespace klr
