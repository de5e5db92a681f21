// GDI brush: solid, hatched or hollow, with its colour.
#pragma once
#include "Font.h"
#include "Gdi.h"

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = RGB(255, 255, 255);
    LONG lbHatch = 0;
};

// A brush can be created only once: a second create call returns false and keeps the first
// description. The colour constructor already uses up that one creation.
class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    bool CreateSolidBrush(COLORREF crColor)
    {
        LOGBRUSH lb;
        lb.lbStyle = BS_SOLID;
        lb.lbColor = crColor;
        return CreateBrushIndirect(&lb);
    }
    bool CreateHatchBrush(int nIndex, COLORREF crColor)
    {
        LOGBRUSH lb;
        lb.lbStyle = BS_HATCHED;
        lb.lbColor = crColor;
        lb.lbHatch = nIndex;
        return CreateBrushIndirect(&lb);
    }
    // The description is copied, so the caller's structure may go away after the call; a null
    // pointer leaves the brush uncreated.
    bool CreateBrushIndirect(const LOGBRUSH* lb)
    {
        if (!lb || m_bCreated)
            return false;
        m_logBrush = *lb;
        m_bCreated = true;
        return true;
    }
    bool GetLogBrush(LOGBRUSH* lb) const
    {
        if (!lb || !m_bCreated)
            return false;
        *lb = m_logBrush;
        return true;
    }
    // Unlike GetLogBrush this makes no check, and before creation it returns the default
    // description, solid white.
    const LOGBRUSH& LogBrush() const { return m_logBrush; }

private:
    LOGBRUSH m_logBrush;
};
