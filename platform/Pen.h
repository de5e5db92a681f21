// GDI pen: style, width in logical units and colour. A device backend
// realises it when the pen is selected into a device context.
#pragma once
#include "Font.h"
#include "Gdi.h"

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth {}; // x holds the width; y is not used
    COLORREF lopnColor = 0;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    bool CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        if (m_bCreated)
            return false;
        m_logPen.lopnStyle = static_cast<UINT>(nPenStyle);
        m_logPen.lopnWidth = {nWidth, 0};
        m_logPen.lopnColor = crColor;
        m_bCreated = true;
        return true;
    }
    bool CreatePenIndirect(const LOGPEN* lp)
    {
        return lp && CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
    }
    bool GetLogPen(LOGPEN* lp) const
    {
        if (!lp || !m_bCreated)
            return false;
        *lp = m_logPen;
        return true;
    }
    const LOGPEN& LogPen() const { return m_logPen; }

private:
    LOGPEN m_logPen;
};
