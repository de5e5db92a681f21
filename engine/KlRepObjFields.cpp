// Placeholder fields: "$$" and a keyword inside a text run, replaced by the
// page number, the page count, an extract title, a description of the
// reader's filter or level names, in the report's language. The texts are
// Windows-1252 bytes.
#include <cstddef>
#include <cstdio>
#include <string>

#include "DC.h"
#include "KlRepObj.h"
#include "KlRepObj20.h"

namespace {

// A filter flag as the fields read it: set when it is 1.
bool On(int flag)
{
    return flag == 1;
}

// The run's measuring font selected into the device context for as long as
// the object lives; Ok() is false when nothing can be measured.
class RunFont {
public:
    RunFont(CKlRepObj& rep, CDC* pDC, const CTextObj& run, BOOL bScreen) : m_pDC(pDC)
    {
        if (!pDC)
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

// Shows level-filter line k (0-based) cut to w into the replacement and
// carries the rest into line k + 1.
void ShowLine(CKlRepObj& rep, const RunFont& font, CTextObj& run, int k, int w, std::string& replacement)
{
    std::string& line = rep.m_strLevelFilterLine[k];
    const int whole = font.Width(line);
    if (whole <= w) {
        replacement = line;
        run.m_rect.right = run.m_rect.left + whole;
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
    run.m_rect.right = run.m_rect.left + (shown < w ? shown : w);
    if (k + 1 < static_cast<int>(rep.m_strLevelFilterLine.size()))
        rep.m_strLevelFilterLine[k + 1] = carried;
}

// Composes level-filter line 1 from the levels selected (the others empty).
void ComposeLevelLine(CKlRepObj& rep, const int* levels)
{
    for (std::string& line : rep.m_strLevelFilterLine)
        line.clear();
    bool any = false;
    for (int i = 0; i < 6; ++i)
        any = any || levels[i] > 0;
    if (!any)
        return;
    std::string& line = rep.m_strLevelFilterLine[0];
    for (int i = 0; i < 6; ++i) {
        if (levels[i] <= 0)
            continue;
        if (!line.empty())
            line += ", ";
        line += rep.m_pDoc->m_strLevelName[i];
        line += " : ";
        if (CLevelObj* value = rep.m_pLevels->GetLevel(i + 1, levels[i])) {
            line += value->m_strName;
            line += " ";
        }
    }
}

// The shown states' texts of a FILTEROBS$ line in language lang (1 to 3),
// in their order: the first two as they are, each later one after subject
// when it comes first, after last when it is the last one, else after ", ".
template <std::size_t N>
void JoinFilterItems(const bool (&flags)[N], const char* const (&items)[N][3], const char* subject, const char* last,
                     int lang, std::string& r)
{
    int n = 0;
    for (bool on : flags)
        n += on ? 1 : 0;
    int k = 0;
    for (std::size_t item = 0; item < N; ++item) {
        if (!flags[item])
            continue;
        if (item >= 2)
            r += k == 0 ? subject : (k == n - 1 ? last : ", ");
        r += items[item][lang - 1];
        ++k;
    }
}
// FILTEROBS$ of tech 10/35 and 16.
void FilterObs10(const klr::FilterState& f, int lang, std::string& r)
{
    const bool regular = On(f.m_bRegularControl), nonRegular = On(f.m_bNonRegularControl);
    if (regular || nonRegular) {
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
            if (regular && !nonRegular)
                r = kRegular[lang - 1];
            else if (regular && nonRegular)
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
    const bool flags[5] = {On(f.m_bWithObservation), On(f.m_bWithoutObservation), On(f.m_bWithMeasure),
                           On(f.m_bWithInfraction), On(f.m_bNotPresented)};
    JoinFilterItems(flags, kItems, kSubject[lang - 1], kLast[lang - 1], lang, r);
}

// FILTEROBS$ of tech 20.
void FilterObs20(const klr::FilterState& f, int lang, std::string& r)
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
    const bool flags[6] = {On(f.m_bWithObservation), On(f.m_bWithoutObservation), On(f.m_bWithMeasure),
                           On(f.m_bWithInfraction),  On(f.m_bNotPresented),       On(f.m_bNotApplying)};
    JoinFilterItems(flags, kItems, kSubject[lang - 1], kLast[lang - 1], lang, r);
}

// One placeholder of a run filled in: the text before the "$$" stays, the
// keyword after it and what follows become the replacement r. Each keyword
// has its step; the replacements that stand alone in their run are
// measured, so that the run's rectangle ends where its text does.
class FieldFill {
public:
    // pOperations: the operation types of a tech 20 report, null for the
    // other generations.
    FieldFill(CKlRepObj& rep, CTextObj& run, int nPos, const klr::FieldRequest& request,
              const COperationMap* pOperations)
        : m_rep(rep),
          m_run(run),
          m_request(request),
          m_filter(request.filter),
          m_pOperations(pOperations),
          m_head(run.m_strText.substr(0, static_cast<std::size_t>(nPos))),
          m_rest(static_cast<std::size_t>(nPos) + 2 <= run.m_strText.size()
                     ? run.m_strText.substr(static_cast<std::size_t>(nPos) + 2)
                     : ""),
          m_lang(rep.m_pDoc->m_nLanguage)
    { }

    void Fill()
    {
        if (Has("PAGENUM$"))
            PageNumber();
        if (Has("PAGENUMTOT$"))
            PageOfCount();
        else if (Has("EXTRACT$"))
            ExtractTitle();
        else if (Tech20() && Has("FILTEROPE$"))
            OperationFilter();
        else if (Has("FILTEROBS$"))
            StateFilter();
        else if (Has("FILTER1LEVEL") || Has("FILTER2LEVEL") || Has("FILTER3LEVEL") || Has("FILTER4LEVEL"))
            LevelFilterLine();
        else if (Has("FILTER5LEVEL") || Has("FILTER6LEVEL"))
            m_r += DollarTail(m_rest); // the width is read and the tail kept; lines 5 and 6 are not shown
        else if (Has("LEVELLABEL"))
            LevelLabel();
        else if (Has("LEVELVALUE"))
            LevelValue();
        m_run.m_strText = m_head + m_r;
    }

private:
    bool Tech20() const { return m_pOperations != nullptr; }
    bool Has(const char* keyword) const { return m_rest.find(keyword) != std::string::npos; }
    bool LanguageKnown() const { return m_lang >= 1 && m_lang <= 3; }
    // The replacement measured in the run's font: the run ends where it does.
    void Measure()
    {
        RunFont font(m_rep, m_request.pDC, m_run, m_request.bScreen);
        if (font.Ok())
            m_run.m_rect.right = m_run.m_rect.left + font.Width(m_r);
    }
    // The level (1..6) that "LEVELLABELn$" or "LEVELVALUEn$" names when the
    // filter selects a value of it, else 0.
    int SelectedLevel(const char* format) const
    {
        int n = 0;
        if (std::sscanf(m_rest.c_str(), format, &n) != 1)
            return 0;
        return n >= 1 && n <= 6 && m_filter.m_nLevelFilter[n - 1] != 0 ? n : 0;
    }

    void PageNumber()
    {
        char number[48];
        std::snprintf(number, sizeof number, "%d", m_request.nPage);
        m_r = number;
        m_r += FixedTail(m_rest, 8);
    }
    void PageOfCount()
    {
        char number[48];
        std::snprintf(number, sizeof number, "%d/    %d", m_request.nPage, m_rep.m_pDoc->m_nWorkPageCount);
        m_r = number;
        m_r += FixedTail(m_rest, 11);
    }
    void ExtractTitle()
    {
        if (!Tech20()) {
            static const char* const kTitle[3] = {"Extrait du rapport", "Uittreksel van het verslag",
                                                  "Extract from report"};
            if (On(m_filter.m_bOfficialReport))
                m_r.clear();
            else if (LanguageKnown())
                m_r = kTitle[m_lang - 1];
        } else {
            static const char* const kTitle[3] = {
                "Extrait du rapport officiel", "Uittreksel uit het offici\xEBle verslag", "Extract of official report"};
            const klr::FilterState& f = m_filter;
            m_r.clear();
            if ((On(f.m_bWithObservation) || On(f.m_bWithoutObservation) || On(f.m_bNotPresented) ||
                 On(f.m_bWithMeasure) || On(f.m_bWithInfraction) || On(f.m_bNotApplying)) &&
                LanguageKnown())
                m_r = kTitle[m_lang - 1];
        }
        m_r += FixedTail(m_rest, 8);
        Measure();
    }
    void OperationFilter()
    {
        const short type = m_filter.m_nOperationType;
        if (type == 0) {
            m_r.clear();
        } else {
            if (m_lang == 1)
                m_r = "Contr\xF4le = ";
            else if (m_lang == 2 || m_lang == 3)
                m_r = "Controle = ";
            if (m_pOperations->m_pMap) {
                for (const auto& [code, op] : *m_pOperations->m_pMap) {
                    if (op && op->m_nCode == static_cast<WORD>(type)) {
                        m_r += op->m_strName;
                        break;
                    }
                }
            }
        }
        m_r += FixedTail(m_rest, 10);
        Measure();
    }
    void StateFilter()
    {
        if (Tech20())
            FilterObs20(m_filter, m_lang, m_r);
        else
            FilterObs10(m_filter, m_lang, m_r);
        m_r += FixedTail(m_rest, 10);
        Measure();
    }
    // Level-filter lines 1 to 4: line 1 composed from the filter, each line
    // cut to the width after its keyword, the rest carried to the next.
    void LevelFilterLine()
    {
        int k = 0;
        if (Has("FILTER1LEVEL"))
            ComposeLevelLine(m_rep, m_filter.m_nLevelFilter);
        else
            k = Has("FILTER2LEVEL") ? 1 : (Has("FILTER3LEVEL") ? 2 : 3);
        if (!m_rep.m_strLevelFilterLine[k].empty()) {
            const int w = ReadWidth(FixedTail(m_rest, 12));
            if (w > 0) {
                RunFont font(m_rep, m_request.pDC, m_run, m_request.bScreen);
                if (font.Ok())
                    ShowLine(m_rep, font, m_run, k, w, m_r);
            }
        }
        m_r += DollarTail(m_rest);
    }
    void LevelLabel()
    {
        m_r.clear();
        if (const int n = SelectedLevel("LEVELLABEL%d$")) {
            m_r = m_rep.m_pDoc->m_strLevelName[n - 1];
            if (!m_r.empty() && m_r.find(':') == std::string::npos)
                m_r += " :";
        }
        m_r += FixedTail(m_rest, 12);
        Measure();
    }
    void LevelValue()
    {
        m_r.clear();
        if (const int n = SelectedLevel("LEVELVALUE%d$")) {
            if (CLevelObj* value = m_rep.m_pLevels->GetLevel(n, m_filter.m_nLevelFilter[n - 1]))
                m_r = value->m_strName;
        }
        m_r += FixedTail(m_rest, 12);
        Measure();
    }

    CKlRepObj& m_rep;
    CTextObj& m_run;
    const klr::FieldRequest& m_request;
    const klr::FilterState& m_filter;
    const COperationMap* m_pOperations;
    const std::string m_head, m_rest;
    const int m_lang;
    std::string m_r;
};

// Fills the placeholder at nPos of pText, when nPos lies in its text.
void Substitute(CKlRepObj& rep, CTextObj* pText, int nPos, const klr::FieldRequest& request,
                const COperationMap* pOperations)
{
    if (!pText || nPos < 0 || static_cast<std::size_t>(nPos) > pText->m_strText.size())
        return;
    FieldFill(rep, *pText, nPos, request, pOperations).Fill();
}

} // namespace

void CKlRepObj::SubstituteField(CDC* pDC, CTextObj* pText, int nPos, int nPage, BOOL bWithObservation,
                                BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, BOOL bScreen,
                                BOOL bWithMeasure, BOOL bWithInfraction, BOOL bRegularControl, BOOL bNonRegularControl,
                                BOOL bOfficialReport)
{
    SubstituteField(pText, nPos,
                    klr::FieldRequest {pDC, bScreen, nPage,
                                       klr::FilterState::Of16(bWithObservation, bWithoutObservation, bNotPresented,
                                                              bWithMeasure, bWithInfraction, bRegularControl,
                                                              bNonRegularControl, bOfficialReport, nLevelFilter)});
}

void CKlRepObj::SubstituteField(CTextObj* pText, int nPos, const klr::FieldRequest& request)
{
    Substitute(*this, pText, nPos, request, nullptr);
}

void CKlRepObj20::SubstituteField(CDC* pDC, CTextObj* pText, int nPos, int nPage, BOOL bWithObservation,
                                  BOOL bWithoutObservation, BOOL bNotPresented, const int* nLevelFilter, BOOL bScreen,
                                  BOOL bWithMeasure, BOOL bWithInfraction, BOOL bNotApplying, short nOperationType)
{
    SubstituteField(
        pText, nPos,
        klr::FieldRequest {pDC, bScreen, nPage,
                           klr::FilterState::Of20(bWithObservation, bWithoutObservation, bNotPresented, bWithMeasure,
                                                  bWithInfraction, bNotApplying, 0, nLevelFilter, nOperationType)});
}

void CKlRepObj20::SubstituteField(CTextObj* pText, int nPos, const klr::FieldRequest& request)
{
    Substitute(*this, pText, nPos, request, &m_operations);
}
