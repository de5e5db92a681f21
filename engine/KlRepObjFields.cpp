// Placeholder fields: "$$" and a keyword inside a text run, replaced by the
// page number, the page count, an extract title, a description of the
// reader's filter or level names, in the report's language. The texts are
// Windows-1252 bytes.
#include <cstdio>
#include <string>

#include "DC.h"
#include "KlRepObj.h"
#include "KlRepObj20.h"

namespace {

struct FieldArgs {
    // The arguments that every generation passes.
    FieldArgs(CDC* dc, CTextObj* text, int pos, int page, BOOL bWithObservation, BOOL bWithoutObservation,
              BOOL bNotPresented, const int* nLevelFilter, BOOL screen, BOOL bWithMeasure, BOOL bWithInfraction)
        : pDC(dc),
          pText(text),
          nPos(pos),
          nPage(page),
          obs(bWithObservation == 1),
          noObs(bWithoutObservation == 1),
          notPresented(bNotPresented == 1),
          levels(nLevelFilter),
          bScreen(screen),
          measure(bWithMeasure == 1),
          infraction(bWithInfraction == 1)
    { }

    CDC* pDC = nullptr;
    CTextObj* pText = nullptr;
    int nPos = 0;
    int nPage = 0;
    bool obs = false, noObs = false, notPresented = false;
    const int* levels = nullptr;
    BOOL bScreen = 0;
    bool measure = false, infraction = false;
    bool regular = false, nonRegular = false, official = false; // tech 10/35, 16
    bool notApplying = false; // tech 20
    short nOperationType = 0; // tech 20
    const COperationMap* pOperations = nullptr; // tech 20 only
};

bool On(BOOL flag)
{
    return flag == 1;
}

// The run's measuring font selected into the device context for as long as
// the object lives; Ok() is false when nothing can be measured.
class RunFont {
public:
    RunFont(CKlRepObj& rep, CDC* pDC, const CTextObj& run, BOOL bScreen) : m_pDC(pDC)
    {
        if (!pDC || !rep.m_pFonts)
            return;
        CFntObj* font = rep.m_pFonts->GetFont(run.m_nFontId);
        if (!font || !font->m_pFont)
            return;
        CFont* use = font->FontFor(pDC, bScreen);
        if (!use || !use->IsCreated())
            return;
        m_pPrev = pDC->SelectObject(use);
        m_bOk = true;
    }
    ~RunFont()
    {
        if (m_bOk && m_pPrev)
            m_pDC->SelectObject(m_pPrev);
    }
    RunFont(const RunFont&) = delete;
    RunFont& operator=(const RunFont&) = delete;

    bool Ok() const { return m_bOk; }
    int Width(const std::string& s) const
    {
        SIZE size {};
        if (!m_pDC->GetAttribDC()->GetTextExtentPoint32(s.data(), static_cast<int>(s.size()), &size))
            return 0;
        return size.cx;
    }

private:
    CDC* m_pDC;
    CFont* m_pPrev = nullptr;
    bool m_bOk = false;
};

// The last R - K characters of the rest, when R > K.
std::string FixedTail(const std::string& rest, std::size_t k)
{
    return rest.size() > k ? rest.substr(k) : std::string();
}

// Everything after the first "$" of the rest, when that "$" is not its last
// character.
std::string DollarTail(const std::string& rest)
{
    const std::size_t d = rest.find('$');
    if (d == std::string::npos || d + 1 >= rest.size())
        return std::string();
    return rest.substr(d + 1);
}

// A decimal number at the start of s (leading blanks skipped), 0 when none.
int ReadWidth(const std::string& s)
{
    int w = 0;
    if (std::sscanf(s.c_str(), "%d", &w) != 1)
        return 0;
    return w;
}

void Measure(CKlRepObj& rep, const FieldArgs& a, const std::string& text)
{
    RunFont font(rep, a.pDC, *a.pText, a.bScreen);
    if (!font.Ok())
        return;
    a.pText->m_rect.right = a.pText->m_rect.left + font.Width(text);
}

// Shows level-filter line k (0-based) cut to w into the replacement and
// carries the rest into line k + 1.
void ShowLine(CKlRepObj& rep, const FieldArgs& a, int k, int w, std::string& replacement)
{
    RunFont font(rep, a.pDC, *a.pText, a.bScreen);
    if (!font.Ok())
        return;
    std::string& line = rep.m_strLevelFilterLine[k];
    const int whole = font.Width(line);
    if (whole <= w) {
        replacement = line;
        a.pText->m_rect.right = a.pText->m_rect.left + whole;
        return;
    }
    std::size_t cut = 0;
    std::string remainder = line;
    for (;;) {
        const std::size_t d = remainder.empty() ? std::string::npos : remainder.find(' ');
        if (d != std::string::npos) {
            if (font.Width(line.substr(0, cut + d)) > w)
                break;
            cut = cut + d + 1;
            remainder = line.substr(cut);
            continue;
        }
        if (remainder != line)
            break;
        // A line without a single blank: cut the word at the last character
        // that still fits (the composition never makes such a line).
        while (cut < line.size() && font.Width(line.substr(0, cut + 1)) <= w)
            ++cut;
        break;
    }
    replacement = line.substr(0, cut);
    const std::string carried = line.substr(cut);
    const int shown = font.Width(replacement);
    a.pText->m_rect.right = a.pText->m_rect.left + (shown < w ? shown : w);
    if (k + 1 < static_cast<int>(rep.m_strLevelFilterLine.size()))
        rep.m_strLevelFilterLine[k + 1] = carried;
}

void ComposeLevelLine(CKlRepObj& rep, const FieldArgs& a)
{
    for (std::string& line : rep.m_strLevelFilterLine)
        line.clear();
    if (!a.levels || !rep.m_pLevels || !rep.m_pDoc)
        return;
    bool any = false;
    for (int i = 0; i < 6; ++i)
        any = any || a.levels[i] > 0;
    if (!any)
        return;
    std::string& line = rep.m_strLevelFilterLine[0];
    for (int i = 0; i < 6; ++i) {
        if (a.levels[i] <= 0)
            continue;
        if (!line.empty())
            line += ", ";
        line += rep.m_pDoc->m_strLevelName[i];
        line += " : ";
        if (CLevelObj* value = rep.m_pLevels->GetLevel(i + 1, a.levels[i])) {
            line += value->m_strName;
            line += " ";
        }
    }
}

// FILTEROBS$ of tech 10/35 and 16.
void FilterObs10(const FieldArgs& a, int lang, std::string& r)
{
    if (a.regular || a.nonRegular) {
        static const char* const kRegular[3] = {"Cont\xF4le r\xE9glementaire  "
                                                ": ",
                                                "Reglementaire controle",
                                                "reglementary  "
                                                "control: "};
        static const char* const kBoth[3] = {"Cont\xF4le r\xE9glementaire  "
                                             "et non r\xE9glementaire :  ",
                                             "Reglementaire en niet reglementaire controle : ",
                                             "reglementary  "
                                             "and not reglementary control:  "};
        static const char* const kNonRegular[3] = {
            "Contr\xF4le non r\xE9glementaire : ", "Niet reglementaire controle : ", "not r\xE9glementaire control: "};
        if (lang >= 1 && lang <= 3) {
            if (a.regular && !a.nonRegular)
                r = kRegular[lang - 1];
            else if (a.regular && a.nonRegular)
                r = kBoth[lang - 1];
            else
                r = kNonRegular[lang - 1];
        }
    }
    if (lang < 1 || lang > 3)
        return;
    static const char* const kItems[5][3] = {
        {"Objet(s) avec observation(s) ", " Objekten met opmerking", "Object with observation "},
        {"Objet(s) sans observation ", " Objekten zonder opmerking", "Object without observation "},
        {" avec mesure(s)", " met meting(en)", " with measure"},
        {" avec infraction(s)", " met inbreuk(en)", " with infraction"},
        {" non pr\xE9sent\xE9(s)", " niet aangeboden", " not presented"},
    };
    static const char* const kSubject[3] = {"Objet ", " Objekt(en) ", "Object "};
    static const char* const kLast[3] = {" et ", " en ", " and "};
    const bool flags[5] = {a.obs, a.noObs, a.measure, a.infraction, a.notPresented};
    int n = 0;
    for (bool f : flags)
        n += f ? 1 : 0;
    int k = 0;
    for (int item = 0; item < 5; ++item) {
        if (!flags[item])
            continue;
        if (item >= 2)
            r += k == 0 ? kSubject[lang - 1] : (k == n - 1 ? kLast[lang - 1] : ", ");
        r += kItems[item][lang - 1];
        ++k;
    }
}

// FILTEROBS$ of tech 20.
void FilterObs20(const FieldArgs& a, int lang, std::string& r)
{
    if (lang < 1 || lang > 3)
        return;
    static const char* const kItems[6][3] = {
        {"Mat\xE9riel avec observation(s)", "Materieel met opmerking", "Material with observation"},
        {"Mat\xE9riel sans observation", "Materieel zonder opmerking", "Material without observation"},
        {"avec mesure(s)", "met meting(en)", "with measure"},
        {"avec infraction(s)", "met inbreuk(en)", "with infraction"},
        {"non pr\xE9sent\xE9(s)", "niet aangeboden", "not presented"},
        {"pas d'application", "niet van toepassing", "not applicable"},
    };
    static const char* const kSubject[3] = {"Mat\xE9riel ", "Materieel ", "Material "};
    static const char* const kLast[3] = {" et ", " en ", " and "};
    const bool flags[6] = {a.obs, a.noObs, a.measure, a.infraction, a.notPresented, a.notApplying};
    int n = 0;
    for (bool f : flags)
        n += f ? 1 : 0;
    int k = 0;
    for (int item = 0; item < 6; ++item) {
        if (!flags[item])
            continue;
        if (item >= 2)
            r += k == 0 ? kSubject[lang - 1] : (k == n - 1 ? kLast[lang - 1] : ", ");
        r += kItems[item][lang - 1];
        ++k;
    }
}

void Substitute(CKlRepObj& rep, const FieldArgs& a)
{
    if (!a.pText || a.nPos < 0 || static_cast<std::size_t>(a.nPos) > a.pText->m_strText.size())
        return;
    const bool tech20 = a.pOperations != nullptr;
    const std::string& text = a.pText->m_strText;
    const std::string head = text.substr(0, static_cast<std::size_t>(a.nPos));
    const std::string rest =
        static_cast<std::size_t>(a.nPos) + 2 <= text.size() ? text.substr(static_cast<std::size_t>(a.nPos) + 2) : "";
    const int lang = rep.m_pDoc ? rep.m_pDoc->m_nLanguage : 0;
    auto has = [&rest](const char* keyword) { return rest.find(keyword) != std::string::npos; };
    char number[48];
    std::string r;

    if (has("PAGENUM$")) {
        std::snprintf(number, sizeof number, "%d", a.nPage);
        r = number;
        r += FixedTail(rest, 8);
    }
    if (has("PAGENUMTOT$")) {
        const int count = rep.m_pDoc ? rep.m_pDoc->m_nWorkPageCount : 0;
        std::snprintf(number, sizeof number, "%d/    %d", a.nPage, count);
        r = number;
        r += FixedTail(rest, 11);
    } else if (has("EXTRACT$")) {
        if (!tech20) {
            static const char* const kTitle[3] = {"Extrait du rapport", "Uittreksel van het verslag",
                                                  "Extract from report"};
            if (a.official)
                r.clear();
            else if (lang >= 1 && lang <= 3)
                r = kTitle[lang - 1];
        } else {
            static const char* const kTitle[3] = {
                "Extrait du rapport officiel", "Uittreksel uit het offici\xEBle verslag", "Extract of official report"};
            r.clear();
            if ((a.obs || a.noObs || a.notPresented || a.measure || a.infraction || a.notApplying) && lang >= 1 &&
                lang <= 3)
                r = kTitle[lang - 1];
        }
        r += FixedTail(rest, 8);
        Measure(rep, a, r);
    } else if (tech20 && has("FILTEROPE$")) {
        if (a.nOperationType == 0) {
            r.clear();
        } else {
            if (lang == 1)
                r = "Contr\xF4le = ";
            else if (lang == 2 || lang == 3)
                r = "Controle = ";
            if (a.pOperations->m_pMap) {
                for (const auto& [code, op] : *a.pOperations->m_pMap) {
                    if (op && op->m_nCode == static_cast<WORD>(a.nOperationType)) {
                        r += op->m_strName;
                        break;
                    }
                }
            }
        }
        r += FixedTail(rest, 10);
        Measure(rep, a, r);
    } else if (has("FILTEROBS$")) {
        if (tech20)
            FilterObs20(a, lang, r);
        else
            FilterObs10(a, lang, r);
        r += FixedTail(rest, 10);
        Measure(rep, a, r);
    } else if (has("FILTER1LEVEL") || has("FILTER2LEVEL") || has("FILTER3LEVEL") || has("FILTER4LEVEL")) {
        int k = 0;
        if (has("FILTER1LEVEL"))
            ComposeLevelLine(rep, a);
        else
            k = has("FILTER2LEVEL") ? 1 : (has("FILTER3LEVEL") ? 2 : 3);
        if (!rep.m_strLevelFilterLine[k].empty()) {
            const int w = ReadWidth(FixedTail(rest, 12));
            if (w > 0)
                ShowLine(rep, a, k, w, r);
        }
        r += DollarTail(rest);
    } else if (has("FILTER5LEVEL") || has("FILTER6LEVEL")) {
        // The width is read and the tail kept; lines 5 and 6 are not shown.
        r += DollarTail(rest);
    } else if (has("LEVELLABEL")) {
        r.clear();
        int n = 0;
        if (std::sscanf(rest.c_str(), "LEVELLABEL%d$", &n) != 1)
            n = 0;
        if (n >= 1 && n <= 6 && a.levels && a.levels[n - 1] != 0 && rep.m_pDoc) {
            r = rep.m_pDoc->m_strLevelName[n - 1];
            if (!r.empty() && r.find(':') == std::string::npos)
                r += " :";
        }
        r += FixedTail(rest, 12);
        Measure(rep, a, r);
    } else if (has("LEVELVALUE")) {
        r.clear();
        int n = 0;
        if (std::sscanf(rest.c_str(), "LEVELVALUE%d$", &n) != 1)
            n = 0;
        if (n >= 1 && n <= 6 && a.levels && a.levels[n - 1] != 0 && rep.m_pLevels) {
            if (CLevelObj* value = rep.m_pLevels->GetLevel(n, a.levels[n - 1]))
                r = value->m_strName;
        }
        r += FixedTail(rest, 12);
        Measure(rep, a, r);
    }
    a.pText->m_strText = head + r;
}

} // namespace

void CKlRepObj::SubstituteField(CDC* pDC, CTextObj* pText, int nPos, int nPage, BOOL bWithObservation,
                                BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, BOOL bScreen,
                                BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl,
                                BOOL bOfficialReport)
{
    FieldArgs a(pDC, pText, nPos, nPage, bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter, bScreen,
                bWithMeasure, bWithInfraction);
    a.regular = On(bRegularControl);
    a.nonRegular = On(bNonRegularControl);
    a.official = On(bOfficialReport);
    Substitute(*this, a);
}

void CKlRepObj20::SubstituteField(CDC* pDC, CTextObj* pText, int nPos, int nPage, BOOL bWithObservation,
                                  BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, BOOL bScreen,
                                  BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying, short nOperationType)
{
    FieldArgs a(pDC, pText, nPos, nPage, bWithObservation, bWithoutObservation, bNotPresented, nLevelFilter, bScreen,
                bWithMeasure, bWithInfraction);
    a.notApplying = On(bNotApplying);
    a.nOperationType = nOperationType;
    a.pOperations = &m_operations;
    Substitute(*this, a);
}
