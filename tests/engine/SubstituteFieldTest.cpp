// Placeholder fields: every keyword in the three languages and with a
// language code the engine has no texts for, measuring on the device
// context, and the level-filter lines cut to a width.
#include <gtest/gtest.h>

#include <string>

#include "KlRepObj20.h"
#include "RecordBuilders.h"
#include "RecordingDC.h"

namespace {

struct Filter {
    BOOL obs = 0, noObs = 0, notPresented = 0, measure = 0, infraction = 0;
    BOOL regular = 0, nonRegular = 0, official = 0, notApplying = 0;
    short operation = 0;
    int levels[6] = {};
};

class Fields : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (CKlRepObj* rep : {static_cast<CKlRepObj*>(&rep10), static_cast<CKlRepObj*>(&rep20)}) {
            rep->m_pDoc->m_nWorkPageCount = 12;
            rep->m_pDoc->m_strLevelName = {"Region", "Site", "Building", "Floor:", "Room", "Equipment"};
            // Font 1 of 200 units: 'M' measures 100 with the recording metric.
            klrtest::FontRecord font;
            font.size = 20;
            const klrtest::Bytes payload = font.Payload();
            CFntObj f;
            f.Parse(payload.data(), static_cast<WORD>(payload.size()));
            rep->m_pFonts->AddFont(&f);
            AddLevel(*rep, 1, 7, "North");
            AddLevel(*rep, 2, 12, "Plant A");
            AddLevel(*rep, 3, 30, "Hall");
        }
        COperationObj op;
        op.m_nCode = 5;
        op.m_strName = "Lifting";
        rep20.m_operations.AddOperation(&op);
    }
    static void AddLevel(CKlRepObj& rep, WORD level, int id, const char* name)
    {
        CLevelObj l;
        l.m_nLevel = level;
        l.m_nId = id;
        l.m_strName = name;
        rep.m_pLevels->AddLevel(&l);
    }
    static CTextObj Run(const std::string& text)
    {
        CTextObj run;
        run.m_nFontId = 1;
        run.m_rect = RECT {1000, -100, 9000, -300};
        run.m_strText = text;
        return run;
    }

    std::string Sub10(const std::string& text, WORD language, const Filter& f = {}, int page = 3, CDC* pDC = nullptr,
                      CTextObj* out = nullptr)
    {
        rep10.m_pDoc->m_nLanguage = language;
        CTextObj run = Run(text);
        rep10.SubstituteField(pDC, &run, static_cast<int>(text.find("$$")), page, f.obs, f.noObs, f.notPresented,
                              f.levels, 1, f.measure, f.infraction, f.regular, f.nonRegular, f.official);
        if (out)
            *out = run;
        return run.m_strText;
    }
    std::string Sub20(const std::string& text, WORD language, const Filter& f = {}, int page = 3)
    {
        rep20.m_pDoc->m_nLanguage = language;
        CTextObj run = Run(text);
        rep20.SubstituteField(nullptr, &run, static_cast<int>(text.find("$$")), page, f.obs, f.noObs, f.notPresented,
                              f.levels, 1, f.measure, f.infraction, f.notApplying, f.operation);
        return run.m_strText;
    }

    CKlRepObj rep10;
    CKlRepObj20 rep20;
    CRecordingDC dc;
};

TEST_F(Fields, PageNumbersAndUnknownKeywords)
{
    EXPECT_EQ(Sub10("Page $$PAGENUM$ end", 3), "Page 3 end");
    EXPECT_EQ(Sub10("$$PAGENUMTOT$", 3), "3/    12");
    EXPECT_EQ(Sub10("x$$NOTAKEYWORD$ rest", 3), "x");
    // Keywords are looked for anywhere after the first "$$", and PAGENUM$
    // lets a later keyword set the text again; tails are cut by the
    // keyword's length as if it stood right after the "$$".
    EXPECT_EQ(Sub10("$$PAGENUM$ of $$PAGENUMTOT$", 3), "3/    12 $$PAGENUMTOT$");
    EXPECT_EQ(Sub10("$$PAGENUM$ $$X", 0), "3 $$X");
    // Page counts and numbers are unsigned, up to 65535.
    rep10.m_pDoc->m_nWorkPageCount = 0xFFFF;
    EXPECT_EQ(Sub10("$$PAGENUMTOT$", 3, {}, 2), "2/    65535");
    rep10.m_pDoc->m_nWorkPageCount = 40000;
    EXPECT_EQ(Sub10("$$PAGENUMTOT$", 3, {}, 39999), "39999/    40000");
}

TEST_F(Fields, ExtractTitles)
{
    Filter official;
    official.official = 1;
    EXPECT_EQ(Sub10("$$EXTRACT$", 1), "Extrait du rapport");
    EXPECT_EQ(Sub10("$$EXTRACT$", 2), "Uittreksel van het verslag");
    EXPECT_EQ(Sub10("$$EXTRACT$ !", 3), "Extract from report !");
    EXPECT_EQ(Sub10("$$EXTRACT$ !", 0), " !");
    EXPECT_EQ(Sub10("$$EXTRACT$ !", 3, official), " !");
    Filter measure;
    measure.measure = 1;
    EXPECT_EQ(Sub20("$$EXTRACT$", 3), "");
    EXPECT_EQ(Sub20("$$EXTRACT$", 1, measure), "Extrait du rapport officiel");
    EXPECT_EQ(Sub20("$$EXTRACT$", 2, measure), "Uittreksel uit het offici\xEBle verslag");
    EXPECT_EQ(Sub20("$$EXTRACT$", 3, measure), "Extract of official report");
    EXPECT_EQ(Sub20("$$EXTRACT$", 4, measure), "");
}

TEST_F(Fields, ObjectFilterDescriptionTech10And16)
{
    struct Case {
        WORD language;
        BOOL obs, noObs, notPresented, measure, infraction, regular, nonRegular;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 1, 0, 0, 0, "Objet(s) avec observation(s)  et  avec mesure(s)"},
        {1, 0, 0, 0, 1, 1, 0, 0, "Objet  avec mesure(s) et  avec infraction(s)"},
        {1, 0, 0, 0, 1, 0, 0, 0, "Objet  avec mesure(s)"},
        {1, 0, 0, 1, 0, 0, 1, 0, "Cont\xF4le r\xE9glementaire  : Objet  non pr\xE9sent\xE9(s)"},
        {1, 0, 0, 0, 0, 0, 1, 1, "Cont\xF4le r\xE9glementaire  et non r\xE9glementaire :  "},
        {1, 0, 0, 0, 0, 0, 0, 1, "Contr\xF4le non r\xE9glementaire : "},
        {2, 1, 1, 0, 0, 0, 1, 0, "Reglementaire controle Objekten met opmerking Objekten zonder opmerking"},
        {2, 0, 0, 1, 1, 1, 1, 1,
         "Reglementaire en niet reglementaire controle :  Objekt(en)  met meting(en),  met inbreuk(en) en  niet "
         "aangeboden"},
        {2, 0, 0, 0, 0, 0, 0, 1, "Niet reglementaire controle : "},
        {3, 0, 1, 0, 0, 1, 0, 0, "Object without observation  and  with infraction"},
        {3, 0, 0, 0, 0, 0, 1, 0, "reglementary  control: "},
        {3, 0, 0, 0, 0, 0, 1, 1, "reglementary  and not reglementary control:  "},
        {3, 1, 0, 0, 0, 0, 0, 1, "not r\xE9glementaire control: Object with observation "},
        {3, 0, 0, 0, 0, 0, 0, 0, ""},
        {0, 1, 1, 1, 1, 1, 1, 1, ""},
    };
    for (const Case& c : cases) {
        Filter f;
        f.obs = c.obs;
        f.noObs = c.noObs;
        f.notPresented = c.notPresented;
        f.measure = c.measure;
        f.infraction = c.infraction;
        f.regular = c.regular;
        f.nonRegular = c.nonRegular;
        EXPECT_EQ(Sub10("$$FILTEROBS$", c.language, f), c.expected) << c.expected;
    }
    // A flag counts only when it is exactly 1.
    Filter two;
    two.obs = 2;
    EXPECT_EQ(Sub10("$$FILTEROBS$|", 3, two), "|");
}

TEST_F(Fields, ObjectFilterDescriptionTech20)
{
    struct Case {
        WORD language;
        BOOL obs, noObs, notPresented, measure, infraction, notApplying;
        const char* expected;
    };
    const Case cases[] = {
        {2, 0, 0, 0, 1, 0, 1, "Materieel met meting(en) en niet van toepassing"},
        {1, 0, 0, 0, 1, 1, 1, "Mat\xE9riel avec mesure(s), avec infraction(s) et pas d'application"},
        {1, 1, 0, 1, 0, 0, 0, "Mat\xE9riel avec observation(s) et non pr\xE9sent\xE9(s)"},
        {3, 0, 1, 0, 0, 0, 0, "Material without observation"},
        {3, 0, 0, 0, 0, 0, 1, "Material not applicable"},
        {0, 1, 1, 1, 1, 1, 1, ""},
    };
    for (const Case& c : cases) {
        Filter f;
        f.obs = c.obs;
        f.noObs = c.noObs;
        f.notPresented = c.notPresented;
        f.measure = c.measure;
        f.infraction = c.infraction;
        f.notApplying = c.notApplying;
        EXPECT_EQ(Sub20("$$FILTEROBS$", c.language, f), c.expected) << c.expected;
    }
    // Tech 10 has no control prefix for tech 20's flags and no FILTEROPE$.
    EXPECT_EQ(Sub10("a$$FILTEROPE$b", 3), "a");
}

TEST_F(Fields, OperationType)
{
    Filter f;
    f.operation = 5;
    EXPECT_EQ(Sub20("$$FILTEROPE$", 1, f), "Contr\xF4le = Lifting");
    EXPECT_EQ(Sub20("$$FILTEROPE$.", 2, f), "Controle = Lifting.");
    EXPECT_EQ(Sub20("$$FILTEROPE$", 0, f), "Lifting");
    f.operation = 9;
    EXPECT_EQ(Sub20("$$FILTEROPE$", 3, f), "Controle = ");
    f.operation = 0;
    EXPECT_EQ(Sub20("$$FILTEROPE$.", 3, f), ".");
}

TEST_F(Fields, LevelLabelsAndValues)
{
    Filter f;
    f.levels[0] = 7;
    f.levels[3] = 99;
    EXPECT_EQ(Sub10("$$LEVELLABEL1$", 3, f), "Region :");
    EXPECT_EQ(Sub10("$$LEVELLABEL4$", 3, f), "Floor:"); // holds ":" already
    EXPECT_EQ(Sub10("$$LEVELLABEL2$x", 3, f), "x"); // level 2 not filtered
    EXPECT_EQ(Sub10("$$LEVELLABEL9$", 3, f), "");
    EXPECT_EQ(Sub10("$$LEVELVALUE1$!", 0, f), "North!");
    EXPECT_EQ(Sub10("$$LEVELVALUE4$", 3, f), ""); // no such value
    // No level array at all: empty replacements, no crash.
    rep10.m_pDoc->m_nLanguage = 3;
    CTextObj run = Run("$$LEVELLABEL1$+");
    rep10.SubstituteField(&dc, &run, 0, 1, 0, 0, 0, nullptr, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(run.m_strText, "+");
    run = Run("$$LEVELVALUE1$+");
    rep20.SubstituteField(&dc, &run, 0, 1, 0, 0, 0, nullptr, 1, 0, 0, 0, 0);
    EXPECT_EQ(run.m_strText, "+");
}

TEST_F(Fields, MeasuredFieldsTakeTheWidthOfTheirText)
{
    CTextObj run;
    // "MM" at 100 units a character.
    rep20.m_pDoc->m_nLanguage = 3;
    Filter f;
    f.operation = 5;
    COperationObj op;
    op.m_nCode = 5;
    op.m_strName = "MM";
    rep20.m_operations.AddOperation(&op);
    run = Run("$$FILTEROPE$");
    rep20.m_pDoc->m_nLanguage = 0;
    rep20.SubstituteField(&dc, &run, 0, 1, 0, 0, 0, f.levels, 0, 0, 0, 0, 5);
    EXPECT_EQ(run.m_strText, "MM");
    EXPECT_EQ(run.m_rect.right, 1000 + 200);
    // The screen font is made on first use and measured the same way.
    run = Run("$$FILTEROPE$M");
    rep20.SubstituteField(&dc, &run, 0, 1, 0, 0, 0, f.levels, 1, 0, 0, 0, 5);
    EXPECT_EQ(run.m_rect.right, 1000 + 300);
    EXPECT_NE(rep20.m_pFonts->GetFont(1)->m_pIndirectFont, nullptr);
    // Page numbers keep the stored rectangle; no device context measures nothing.
    EXPECT_EQ(Sub10("$$PAGENUM$", 3, {}, 3, &dc, &run), "3");
    EXPECT_EQ(run.m_rect.right, 9000);
    EXPECT_EQ(Sub10("$$EXTRACT$", 3, {}, 3, nullptr, &run), "Extract from report");
    EXPECT_EQ(run.m_rect.right, 9000);
    // A font id missing from the table keeps the right x.
    CTextObj other = Run("$$EXTRACT$");
    other.m_nFontId = 4;
    rep10.m_pDoc->m_nLanguage = 3;
    rep10.SubstituteField(&dc, &other, 0, 1, 0, 0, 0, f.levels, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(other.m_rect.right, 9000);
    // A font record without its paper font measures nothing, on screen too.
    rep10.m_pFonts->GetFont(1)->m_pFont.reset();
    rep10.m_pFonts->GetFont(1)->m_pIndirectFont.reset();
    for (BOOL screen : {0, 1}) {
        other = Run("$$EXTRACT$");
        rep10.SubstituteField(&dc, &other, 0, 1, 0, 0, 0, f.levels, screen, 0, 0, 0, 0, 0);
        EXPECT_EQ(other.m_strText, "Extract from report");
        EXPECT_EQ(other.m_rect.right, 9000);
    }
}

TEST_F(Fields, LevelFilterLinesAreComposedCutAndCarried)
{
    Filter f;
    f.levels[0] = 7;
    f.levels[2] = 30;
    // Line 1 without a width shows nothing but is composed.
    EXPECT_EQ(Sub10("$$FILTER1LEVEL$", 3, f, 1, &dc), "");
    EXPECT_EQ(rep10.m_strLevelFilterLine[0], "Region : North , Building : Hall ");
    // Wide enough: shown whole, nothing carried, right x = its width.
    CTextObj run;
    const std::string line = rep10.m_strLevelFilterLine[0];
    SIZE whole {};
    dc.SelectObject(rep10.m_pFonts->GetFont(1)->m_pFont.get());
    dc.GetTextExtentPoint32(line.data(), static_cast<int>(line.size()), &whole);
    EXPECT_EQ(Sub10("$$FILTER1LEVEL30000$ tail", 3, f, 1, &dc, &run), line + " tail");
    EXPECT_EQ(run.m_rect.right, 1000 + whole.cx);
    EXPECT_EQ(rep10.m_strLevelFilterLine[1], "");
    // Cut after the last blank whose text before it fits.
    SIZE two {};
    dc.GetTextExtentPoint32("Region : North", 14, &two);
    const int w = two.cx + 10;
    EXPECT_EQ(Sub10("$$FILTER1LEVEL" + std::to_string(w) + "$", 3, f, 1, &dc, &run), "Region : North ");
    EXPECT_EQ(rep10.m_strLevelFilterLine[1], ", Building : Hall ");
    EXPECT_LE(run.m_rect.right - 1000, w);
    // Line 2 goes on from there.
    EXPECT_EQ(Sub10("$$FILTER2LEVEL30000$", 3, f, 1, &dc), ", Building : Hall ");
    // A first word wider than the width: empty, whole line carried.
    EXPECT_EQ(Sub10("$$FILTER1LEVEL50$", 3, f, 1, &dc, &run), "");
    EXPECT_EQ(run.m_rect.right, 1000);
    EXPECT_EQ(rep10.m_strLevelFilterLine[1], line);
    // A search composes but never shows or carries a line.
    EXPECT_EQ(Sub10("$$FILTER1LEVEL30000$|", 3, f, 1, nullptr), "|");
    EXPECT_EQ(rep10.m_strLevelFilterLine[1], "");
    EXPECT_EQ(Sub10("$$FILTER5LEVEL100$|", 3, f, 1, &dc), "|");
}

TEST_F(Fields, LineWithoutBlanksIsCutInsideTheWord)
{
    // No composition makes such a line; the cut must still end.
    rep10.m_strLevelFilterLine[1] = "MMMMMMMMMM"; // 1000 units
    Filter f;
    CTextObj run;
    EXPECT_EQ(Sub10("$$FILTER2LEVEL450$", 3, f, 1, &dc, &run), "MMMM");
    EXPECT_EQ(rep10.m_strLevelFilterLine[2], "MMMMMM");
    EXPECT_EQ(run.m_rect.right, 1000 + 400);
}

} // namespace
