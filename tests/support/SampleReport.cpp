/*
 * Makes one complete inspection report for each generation from 1 to 4, out of constant tables of
 * texts, objects and company data. Builder decides what stands where by moving a vertical cursor
 * down the page, and Writer turns each text, line and picture into record bytes in the section now
 * selected, noting each text run in the report as well. A page must be open before body records
 * are written, and Finish comes last, because it serializes the page records and the header.
 * MakeSampleReport runs the whole build again until the page total printed in the report agrees
 * with the pages produced.
 */
#include "SampleReport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "Cp1252.h"
#include "FittedReport.h"

namespace klrtest {

namespace {

// ---- Texts ---------------------------------------------------------------

// Windows-1252 bytes of UTF-8 source text.
std::string Cp(const char* utf8)
{
    // Decodes sequences of up to three bytes, which is all the tables here use; a byte that starts
    // none of these is taken as a code of its own. The tests on the following bytes keep the loop
    // from stepping over the terminator.
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t c = *p++;
        if (c >= 0xC0 && c < 0xE0 && *p) {
            // For é, bytes C3 A9: 0x03 << 6 is 0xC0, and with 0x29 this gives 0xE9.
            c = ((c & 0x1F) << 6) | (*p++ & 0x3F);
        } else if (c >= 0xE0 && c < 0xF0 && p[0] && p[1]) {
            // For the en dash, bytes E2 80 93: 0x2000, then 0, then 0x13 give 0x2013.
            c = ((c & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
            p += 2;
        }
        out += static_cast<char>(klr::UnicodeToCp1252(c));
    }
    return out;
}

// One text in the three report languages: French, Dutch, English.
struct Tr {
    // The three strings are UTF-8 as typed in the source. They must go through Writer::T before
    // they enter a record or are measured, since records and widths work on Windows-1252 bytes.
    const char* fr;
    const char* nl;
    const char* en;
};

const Tr kTitle = {"Rapport de contrôle", "Controleverslag", "Control report"};
const Tr kSubtitle = {"Installations de sécurité et équipements de travail",
                      "Veiligheidsinstallaties en arbeidsmiddelen", "Safety installations and work equipment"};
const Tr kPage = {"Page", "Pagina", "Page"};
const Tr kRef = {"Réf.", "Ref.", "Ref."};
const Tr kCompany = {"Entreprise :", "Onderneming :", "Company:"};
const Tr kAddress = {"Adresse :", "Adres :", "Address:"};
const Tr kActivity = {"Activité :", "Activiteit :", "Activity:"};
const Tr kDate = {"Date du contrôle :", "Datum controle :", "Date of inspection:"};
const Tr kInspector = {"Inspecteur :", "Inspecteur :", "Inspector:"};
const Tr kKind = {"Type de contrôle :", "Soort controle :", "Type of inspection:"};
const Tr kKindValue = {"Contrôle périodique annuel", "Jaarlijkse periodieke controle", "Annual periodic inspection"};
const Tr kNumber = {"Numéro du rapport :", "Verslagnummer :", "Report number:"};
const Tr kPages = {"Pages :", "Pagina's :", "Pages:"};
const Tr kSummary = {"Synthèse", "Samenvatting", "Summary"};
const Tr kInspected = {"Objets contrôlés :", "Gecontroleerde objecten :", "Objects inspected:"};
const Tr kWithObs = {"Avec observation :", "Met opmerking :", "With observation:"};
const Tr kNotPresentedCount = {"Non présentés :", "Niet aangeboden :", "Not presented:"};
const Tr kCompliantCount = {"Conformes :", "Conform :", "Compliant:"};
const Tr kResult = {"Résultat :", "Resultaat :", "Result:"};
const Tr kSerial = {"N° de série :", "Serienummer :", "Serial no.:"};
const Tr kObservation = {"Observation :", "Opmerking :", "Observation:"};
const Tr kMeasure = {"Mesure :", "Maatregel :", "Measure:"};
const Tr kInfraction = {"Infraction :", "Inbreuk :", "Infringement:"};
const Tr kControl = {"Contrôle :", "Controle :", "Control:"};
const Tr kRegular = {"Réglementaire", "Reglementair", "Statutory"};
const Tr kNonRegular = {"Non réglementaire", "Niet reglementair", "Non-statutory"};
// Indexed by Outcome, so the rows must keep the order of that enum.
const Tr kStatus[4] = {{"Conforme", "Conform", "Compliant"},
                       {"Non conforme", "Niet conform", "Not compliant"},
                       {"Non présenté", "Niet aangeboden", "Not presented"},
                       {"Sans objet", "Niet van toepassing", "Not applicable"}};
const Tr kAction = {"Action corrective à confirmer par écrit dans les 30 jours",
                    "Herstelling binnen 30 dagen schriftelijk te bevestigen",
                    "Corrective action to be confirmed in writing within 30 days"};
const Tr kRecap = {"Récapitulatif des observations", "Overzicht van de opmerkingen", "Summary of observations"};
// One heading for each entry of cols in Recap, in the same order.
const Tr kRecapColumns[5] = {{"Bâtiment", "Gebouw", "Building"},
                             {"Local", "Lokaal", "Room"},
                             {"Objet", "Object", "Object"},
                             {"Observation", "Opmerking", "Observation"},
                             {"Mesure", "Maatregel", "Measure"}};
// Used twice for tech 16, in the page-header block and in the body heads, both times at x
// positions kLeft, 7400 and 12000, where Row16 puts its columns.
const Tr kColumns16[3] = {
    {"Objet", "Object", "Object"},
    {"Constatation", "Vaststelling", "Finding"},
    {"Contrôle, mesure et infraction", "Controle, maatregel en inbreuk", "Control, measure and infringement"}};
const Tr kConclusion = {"Conclusion", "Besluit", "Conclusion"};
const Tr kConclusionText = {
    "Les installations contrôlées sont dans l'ensemble en bon état. Les observations ci-dessus doivent être "
    "levées dans les délais indiqués ; une visite de suivi sera programmée après réception de la confirmation "
    "écrite des actions correctives.",
    "De gecontroleerde installaties zijn in het algemeen in goede staat. De bovenstaande opmerkingen moeten "
    "binnen de aangegeven termijnen worden weggewerkt; na ontvangst van de schriftelijke bevestiging van de "
    "herstellingen volgt een opvolgingsbezoek.",
    "The installations inspected are on the whole in good order. The observations above must be cleared within "
    "the periods given; a follow-up visit will be arranged once the corrective actions have been confirmed in "
    "writing."};
const Tr kDoneAt = {"Fait à", "Opgemaakt te", "Done at"};
const Tr kOn = {"le", "op", "on"};
const Tr kTheInspector = {"L'inspecteur :", "De inspecteur :", "The inspector:"};
const Tr kOfficial = {"RAPPORT OFFICIEL", "OFFICIEEL VERSLAG", "OFFICIAL REPORT"};
const Tr kOfficialNote = {
    "Le présent rapport officiel reprend les contrôles réglementaires ; les contrôles non réglementaires "
    "figurent dans le rapport complet.",
    "Dit officiële verslag bevat de reglementaire controles; de niet-reglementaire controles staan in het "
    "volledige verslag.",
    "This official report holds the statutory checks; the non-statutory checks are in the full report."};
const Tr kConfidential = {"Confidentiel – destiné à l'entreprise contrôlée",
                          "Vertrouwelijk – uitsluitend bestemd voor "
                          "de gecontroleerde onderneming",
                          "Confidential – for the company inspected only"};
const Tr kPerBuilding = {"Par bâtiment", "Per gebouw", "By building"};
const Tr kObjects = {"objets", "objecten", "objects"};
const Tr kObservations = {"observations", "opmerkingen", "observations"};

// Item::kind is an index into this table (0 to 10), so a new kind goes at the end or the items
// must be renumbered.
const Tr kKinds[] = {
    {"Extincteur à poudre ABC 6 kg", "Poederblusser ABC 6 kg", "Powder extinguisher ABC 6 kg"},
    {"Extincteur CO2 5 kg", "CO2-blusser 5 kg", "CO2 extinguisher 5 kg"},
    {"Dévidoir mural DN 25", "Brandhaspel DN 25", "Hose reel DN 25"},
    {"Éclairage de sécurité", "Noodverlichting", "Emergency lighting"},
    {"Chaudière gaz 250 kW", "Gasketel 250 kW", "Gas boiler 250 kW"},
    {"Tableau électrique", "Elektrisch verdeelbord", "Electrical switchboard"},
    {"Chariot élévateur", "Vorkheftruck", "Forklift truck"},
    {"Porte coupe-feu EI 60", "Branddeur EI 60", "Fire door EI 60"},
    {"Rayonnage à palettes", "Palletstelling", "Pallet racking"},
    {"Détecteur de fumée", "Rookmelder", "Smoke detector"},
    {"Poste de contrôle sprinkler", "Sprinklerklep", "Sprinkler control valve"},
};

// Observation, measure and infringement of each finding (empty: none).
struct Finding {
    Tr observation;
    // Whether a measure or infringement exists is decided by the English string alone, whatever
    // the report's language. The three translations must therefore be empty together or filled
    // together.
    Tr measure;
    Tr infraction;
};
// The findings cover each combination: measure only, infringement only (the fourth), both (the
// third) and neither (the seventh). Heights and column texts depend on these cases, so keep one of
// each when editing.
const Finding kFindings[] = {
    {{"Pression insuffisante, manomètre en zone rouge", "Onvoldoende druk, manometer in het rode gebied",
      "Pressure too low, gauge in the red zone"},
     {"Recharge ou remplacement sous 30 jours", "Bijvullen of vervangen binnen 30 dagen",
      "Refill or replace within 30 days"},
     {"", "", ""}},
    {{"Deux blocs autonomes sur quatorze hors service", "Twee van de veertien noodverlichtingsblokken defect",
      "Two of the fourteen emergency units out of order"},
     {"Remplacer les blocs défectueux", "Defecte blokken vervangen", "Replace the faulty units"},
     {"", "", ""}},
    {{"Conduit de fumée non étanche au raccord", "Rookgasafvoer lekt aan de aansluiting",
      "Flue pipe leaking at the joint"},
     {"Réparation par un technicien agréé avant remise en service",
      "Herstelling door een erkend technicus vóór ingebruikname", "Repair by an approved engineer before further use"},
     {"Art. 4.2 de l'arrêté chauffage", "Art. 4.2 van het stookbesluit", "Section 4.2 of the heating order"}},
    {{"Le différentiel 30 mA ne déclenche pas", "De verliesstroomschakelaar van 30 mA schakelt niet uit",
      "The 30 mA residual current device does not trip"},
     {"", "", ""},
     {"Art. 52.10 du RGIE", "Art. 52.10 van het AREI", "Regulation 52.10 of the wiring code"}},
    {{"Ferme-porte défectueux, porte calée en position ouverte", "Deurdranger defect, deur met een wig opengehouden",
      "Door closer broken, door wedged open"},
     {"Réparer le ferme-porte et retirer la cale", "Deurdranger herstellen en wig verwijderen",
      "Repair the closer and remove the wedge"},
     {"", "", ""}},
    {{"Lisse de protection endommagée par un chariot", "Aanrijbeveiliging beschadigd door een heftruck",
      "Protective beam damaged by a forklift"},
     {"Remplacer la lisse et décharger la travée", "Beveiliging vervangen en vak leegmaken",
      "Replace the beam and unload the bay"},
     {"", "", ""}},
    {{"Accès au tableau encombré par des palettes", "Toegang tot het bord versperd door paletten",
      "Access to the board blocked by pallets"},
     {"", "", ""},
     {"", "", ""}},
    {{"Pile faible, signal sonore intermittent", "Batterij bijna leeg, piepsignaal met tussenpozen",
      "Battery low, intermittent warning beep"},
     {"Remplacer la pile", "Batterij vervangen", "Replace the battery"},
     {"", "", ""}},
};

// The values are used as indexes into kStatus.
enum Outcome { Compliant = 0, NotCompliant = 1, NotPresented = 2, NotApplying = 3 };

// One inspected object.
struct Item {
    // These index the buildings and rooms of Profile and also give the level ids, through
    // BuildingId and RoomId.
    int building, room; // room 0 or 1 of the building
    int kind;
    const char* serial;
    int year;
    Outcome outcome;
    int finding; // index into kFindings, -1 none
    bool regular;
    bool action; // an action frame follows the object
};

// Sorted by building and then room, with exactly three objects in each room. BuildPortraitReport
// relies on this: the first object of building b is at b * 6 and that of room k at b * 6 + k * 3,
// so building 1, room 1 starts at index 9. A finding is set exactly for the NotCompliant objects.
const Item kItems[] = {
    {0, 0, 0, "XQ-20417", 2019, NotCompliant, 0, true, true},
    {0, 0, 2, "DV-118", 2015, Compliant, -1, true, false},
    {0, 0, 3, "NL-0931", 2020, NotCompliant, 1, true, false},
    {0, 1, 4, "CH-250-7", 2012, NotCompliant, 2, true, true},
    {0, 1, 1, "XQ-20433", 2021, Compliant, -1, true, false},
    {0, 1, 5, "TB-01", 2010, NotCompliant, 3, false, false},
    {1, 0, 6, "CF-2207", 2018, NotPresented, -1, true, false},
    {1, 0, 7, "PF-12", 2016, NotCompliant, 4, true, true},
    {1, 0, 0, "XQ-20451", 2019, Compliant, -1, false, false},
    {1, 1, 8, "RK-A1-A8", 2017, NotCompliant, 5, true, false},
    {1, 1, 9, "DF-301", 2022, Compliant, -1, true, false},
    {1, 1, 10, "SPK-1", 2014, NotApplying, -1, true, false},
    {2, 0, 3, "NL-1102", 2019, Compliant, -1, true, false},
    {2, 0, 0, "XQ-20488", 2020, NotPresented, -1, false, false},
    {2, 0, 5, "TD-RDC", 2015, NotCompliant, 6, true, false},
    {2, 1, 7, "PF-21", 2016, Compliant, -1, true, false},
    {2, 1, 9, "DF-322", 2022, NotCompliant, 7, false, false},
    {2, 1, 2, "DV-131", 2015, NotApplying, -1, true, false},
};

// The company inspected and the inspection, per generation.
struct Profile {
    const char* file;
    // 1 French, 2 Dutch, anything else English, as Writer::T chooses.
    WORD language;
    const char* company;
    const char* address;
    const char* activity;
    const char* city;
    const char* inspector;
    const char* date;
    const char* signedOn;
    const char* reference;
    const char* buildings[3];
    // First index the building, second the room, in step with buildings above.
    const char* rooms[3][2];
};

// In order of generation: MakeSampleReport takes the entry at generation - 1.
const Profile kProfiles[] = {
    {"tech10.KLR",
     1,
     "Vandermeulen & Fils SA",
     "Rue de l'Industrie 42, 4020 Liège",
     "Brasserie, embouteillage et entreposage",
     "Liège",
     "J. Lambert",
     "12/03/2024",
     "14/03/2024",
     "KC-2024-0117",
     {"Production", "Entrepôt", "Bureaux"},
     {{"Salle de brassage", "Chaufferie"}, {"Quai de chargement", "Stockage"}, {"Rez-de-chaussée", "1er étage"}}},
    {"tech16.KLR",
     2,
     "Brouwerij De Klok NV",
     "Industrieweg 17, 9000 Gent",
     "Brouwerij en bottelarij",
     "Gent",
     "K. Peeters",
     "05/06/2024",
     "07/06/2024",
     "KV-2024-0342",
     {"Productie", "Magazijn", "Kantoren"},
     {{"Brouwzaal", "Stookplaats"}, {"Laadkade", "Opslag"}, {"Gelijkvloers", "Eerste verdieping"}}},
    {"tech20.KLR",
     3,
     "Northgate Logistics Ltd",
     "Unit 4, Harbour Road, Hull HU9 1TA",
     "Warehousing and distribution",
     "Hull",
     "M. Carter",
     "21/08/2024",
     "23/08/2024",
     "CR-2024-0588",
     {"Cross-dock", "Warehouse", "Offices"},
     {{"Sorting hall", "Plant room"}, {"Loading bay", "High-bay store"}, {"Ground floor", "First floor"}}},
    {"tech35.KLR",
     3,
     "Ashford Community Hospital",
     "12 Station Road, Ashford TN23 1PP",
     "Hospital, 120 beds",
     "Ashford",
     "S. Patel",
     "09/10/2024",
     "11/10/2024",
     "CR-2024-0731",
     {"Main wing", "Stores", "Administration"},
     {{"Kitchen", "Boiler house"}, {"Goods entrance", "Central store"}, {"Reception", "Records office"}}},
};

// Names of levels 1 and 2; Build leaves the other four of the header's six empty.
const Tr kLevelNames[2] = {{"Bâtiment", "Gebouw", "Building"}, {"Local", "Lokaal", "Room"}};

// Operation types (tech 20).
const char* const kOperationNames[3] = {"Periodic inspection", "Maintenance check", "Safety audit"};

// ---- Page geometry ------------------------------------------------------

constexpr int kPortraitWidth = 11906;
// A landscape page swaps the two measures: it is 16838 wide and 11906 high.
constexpr int kPortraitHeight = 16838;
constexpr int kLeft = 700;
constexpr int kLayoutStep = -2500;

// Fonts: ids and what they are for.
enum FontId { Body = 1, Bold = 2, Title = 3, Heading = 4, Note = 5, Serif = 6, Mono = 7 };

// Each FontId needs an entry here, since Writer::F dereferences what SampleFont finds. The line
// steps used below (260 to 290) are chosen against these sizes: 20 gives a run 240 high.
std::vector<FontRecord> SampleFonts()
{
    return {Font(Body, 0, 20, "Arial"),      Font(Bold, 1, 20, "Arial"), Font(Title, 1, 32, "Arial"),
            Font(Heading, 1, 24, "Arial"),   Font(Note, 2, 19, "Arial"), Font(Serif, 2, 22, "Times New Roman"),
            Font(Mono, 0, 18, "Courier New")};
}

// State of the object a record belongs to.
struct Obj {
    // Text runs and borders store these states in different bits, so the translation to flags is
    // done separately in Writer::Tabbed and Writer::Border.
    bool withObs = false, withoutObs = false, notPresented = false;
    bool measure = false, infraction = false, regular = false, nonRegular = false;
    bool officialOrNotApplying = false, extractFirst = false, actionFrame = false;
    std::vector<std::int32_t> levels;
    std::vector<std::int16_t> operations;
    int layoutCode = -1; // -1: none written
    bool Any() const { return withObs || withoutObs || notPresented; }
};

// Combines the states of two objects. Levels, layout code, actionFrame and extractFirst are taken
// from a alone, so a caller that needs others must set them afterwards, as GroupObj does.
Obj Union(const Obj& a, const Obj& b)
{
    Obj u = a;
    u.withObs |= b.withObs;
    u.withoutObs |= b.withoutObs;
    u.notPresented |= b.notPresented;
    u.measure |= b.measure;
    u.infraction |= b.infraction;
    u.regular |= b.regular;
    u.nonRegular |= b.nonRegular;
    u.officialOrNotApplying |= b.officialOrNotApplying;
    // Adds only codes not yet present and sorts them: {1, 2} and {3, 1} become {1, 2, 3}.
    for (auto op : b.operations)
        if (std::find(u.operations.begin(), u.operations.end(), op) == u.operations.end())
            u.operations.push_back(op);
    std::sort(u.operations.begin(), u.operations.end());
    return u;
}

// ---- The writer ---------------------------------------------------------

class Writer {
public:
    // The writer keeps references to report and profile, so both must outlive it. It appends to
    // the report's sections, and so expects a report that is still empty.
    Writer(SampleReport& report, const Profile& profile, WORD generation, int pageTotal)
        : r(report),
          p(profile),
          gen(generation),
          total(pageTotal)
    {
        lang = profile.language;
        // The fonts must be in place before the first text, because widths and heights are looked
        // up in this list by id.
        r.fonts = SampleFonts();
    }

    // Picks the language and converts in one step. The result is single-byte text, so its size()
    // counts characters.
    std::string T(const Tr& t) const { return Cp(lang == 1 ? t.fr : lang == 2 ? t.nl : t.en); }
    std::string C(const char* utf8) const { return Cp(utf8); }

    // Precondition: id is one of the fonts of SampleFonts, for SampleFont returns a null pointer
    // for an unknown id.
    const FontRecord& F(int id) const { return *SampleFont(r, id); }
    int Width(int font, const std::string& text) const { return FittedWidth(F(font), text); }
    // 12 units of height for each unit of font size: the Title font, size 32, makes a run 384
    // high.
    int Height(int font) const { return 12 * F(font).size; }

    // Splits text into lines no wider than width.
    std::vector<std::string> Wrap(int font, const std::string& text, int width) const
    {
        // Fills lines greedily, breaking only at blanks. A word wider than width is not split but
        // gets a line of its own, and an empty text gives no lines at all, which Recap allows for.
        std::vector<std::string> lines;
        std::string line;
        std::size_t from = 0;
        while (from <= text.size()) {
            std::size_t blank = text.find(' ', from);
            std::string word = text.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
            std::string longer = line.empty() ? word : line + " " + word;
            // The test for an empty line prevents an empty first line when the very first word is
            // already too wide.
            if (!line.empty() && Width(font, longer) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            if (blank == std::string::npos)
                break;
            from = blank + 1;
        }
        if (!line.empty())
            lines.push_back(line);
        return lines;
    }

    // Records go to the body of the current page, or to a block.
    void Into(SamplePlace where) { place = where; }

    // Opens a page at the present end of the body. The page before must have been closed with
    // EndPage, since both offsets are read from the body's size.
    void BeginPage(bool portrait)
    {
        PageRecord page;
        page.start = static_cast<std::int32_t>(r.spec.body.size());
        // Page tops are report coordinates that run downwards without gaps: two portrait pages
        // stand at 0 and -16838, and the page after them at -33676. Everything drawn on a page is
        // given relative to its own top.
        page.top = nextTop;
        page.height = static_cast<std::uint16_t>(portrait ? kPortraitHeight : kPortraitWidth);
        // Counted before push_back, so the first page gets number 1.
        page.number = static_cast<std::uint16_t>(pages.size() + 1);
        page.orientation = portrait ? 1 : 0;
        pages.push_back(page);
        nextTop -= page.height;
        // The blocks are written before the first page; without this the page's records would
        // still go to the block.
        place = SamplePlace::Body;
    }
    void EndPage() { pages.back().end = static_cast<std::int32_t>(r.spec.body.size()); }
    int PageNumber() const { return static_cast<int>(pages.size()); }
    // Reads the newest page, so a page must exist. Right, Bottom and, for tech 16, Builder::Plain
    // depend on it as well and cannot be used while the blocks are written.
    bool Portrait() const { return pages.back().orientation == 1; }
    // 11206 on a portrait page, 16138 on a landscape one.
    int Right() const { return Portrait() ? kPortraitWidth - 700 : kPortraitHeight - 700; }
    // The lowest y that content may reach, 900 above the sheet's lower edge: -15938 portrait,
    // -11006 landscape.
    int Bottom() const { return -(Portrait() ? kPortraitHeight : kPortraitWidth) + 900; }

    // A text run as wide as its text at x, top; returns its right x.
    int Text(int font, int x, int top, const std::string& text, const Obj& o = {}, bool blockStart = false)
    {
        // A single piece needs no columns, and Tabbed then writes no tab values.
        return Tabbed(font, x, top, {text}, {}, o, blockStart);
    }

    // A text run of pieces joined by TABs; piece k > 0 starts at columns[k - 1]
    // (or one blank's width after the piece before it when that is wider).
    int Tabbed(int font, int x, int top, const std::vector<std::string>& pieces, const std::vector<int>& columns,
               const Obj& o = {}, bool blockStart = false)
    {
        // Writes several column entries as one run. columns needs at least one entry fewer than
        // pieces.
        TextRunRecord t;
        t.fontId = static_cast<std::uint16_t>(font);
        t.left = static_cast<std::int16_t>(x);
        t.top = static_cast<std::int16_t>(top);
        t.bottom = static_cast<std::int16_t>(top - Height(font));
        int at = x;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (k > 0) {
                t.text += '\t';
                // With x 900, a first piece 500 wide and a column at 3600, at is 1400 and the
                // advance 2200, which brings the next piece to 3600. Had the first piece already
                // passed 3600, the difference would be negative and the width of one blank is
                // used.
                int advance = std::max(Width(font, " "), columns[k - 1] - at);
                t.tabs.push_back(static_cast<std::int16_t>(advance));
                at += advance;
            }
            t.text += pieces[k];
            const int w = Width(font, pieces[k]);
            // The tab values alternate between piece width and advance, so n pieces give 2n - 1 of
            // them; in the example above they begin 500, 2200.
            if (pieces.size() > 1)
                t.tabs.push_back(static_cast<std::int16_t>(w));
            at += w;
        }
        t.right = static_cast<std::int16_t>(at);
        // Numbered through the whole report, blocks included, in the order of writing. Field draws
        // from the same counter, while borders and pictures take no number.
        t.runId = ++runId;
        t.flags =
            static_cast<std::uint8_t>((o.withoutObs ? 0x01 : 0) | (o.withObs ? 0x02 : 0) | (o.notPresented ? 0x04 : 0) |
                                      (blockStart ? 0x08 : 0) | (o.actionFrame ? 0x10 : 0));
        // Bits 0x20 and 0x40 are not set here because they go with operations and layoutCode,
        // which the record holds as fields of their own.
        std::uint8_t e = static_cast<std::uint8_t>((o.measure ? 0x01 : 0) | (o.infraction ? 0x02 : 0) |
                                                   (o.regular ? 0x04 : 0) | (o.nonRegular ? 0x08 : 0) |
                                                   (o.officialOrNotApplying ? 0x10 : 0) | (o.extractFirst ? 0x80 : 0));
        // Left unset when no bit applies, so the record carries no extension byte for it.
        if (e)
            t.extension = e;
        t.levels = o.levels;
        t.operations = o.operations;
        if (o.layoutCode >= 0)
            t.layoutCode = static_cast<std::int8_t>(o.layoutCode);
        PutBytes(Out(), Record(9, t.Payload()));
        SampleRun run;
        run.place = place;
        // Runs in a block belong to no single page and are noted with page 0.
        run.page = place == SamplePlace::Body ? PageNumber() : 0;
        run.run = t;
        r.runs.push_back(run);
        return at;
    }

    // A run whose right edge stands at right.
    void TextRight(int font, int right, int top, const std::string& text, const Obj& o = {})
    {
        // The left edge is computed from the same width that Tabbed uses for the right one, so the
        // run ends exactly at right.
        Text(font, right - Width(font, text), top, text, o);
    }

    // A run holding a placeholder: as wide as what it shows (sample), the
    // substitution measures the rest itself.
    void Field(int font, int x, int top, const std::string& text, const std::string& shown, const Obj& o = {})
    {
        TextRunRecord t;
        t.fontId = static_cast<std::uint16_t>(font);
        t.left = static_cast<std::int16_t>(x);
        t.top = static_cast<std::int16_t>(top);
        t.bottom = static_cast<std::int16_t>(top - Height(font));
        // The width comes from the shown sample and not from the placeholder's own characters,
        // which would give an edge unrelated to the text that replaces them.
        t.right = static_cast<std::int16_t>(x + Width(font, shown));
        t.text = text;
        t.runId = ++runId;
        // Only actionFrame is taken from o; levels and the other states are not written for
        // placeholder runs.
        t.flags = o.actionFrame ? 0x10 : 0;
        PutBytes(Out(), Record(9, t.Payload()));
        SampleRun run;
        run.place = place;
        run.page = place == SamplePlace::Body ? PageNumber() : 0;
        run.run = t;
        r.runs.push_back(run);
    }

    // A line along one side (0 top, 1 bottom) or a box (6).
    void Border(int x1, int x2, int y1, int y2, int side, int width, const Obj& o = {}, int style = 0)
    {
        BorderRecord b;
        b.x1 = static_cast<std::uint16_t>(x1);
        b.x2 = static_cast<std::uint16_t>(x2);
        // The y values are negative, but the field is unsigned: -2330 is stored as 63206, the same
        // 16 bits.
        b.y1 = static_cast<std::uint16_t>(y1);
        b.y2 = static_cast<std::uint16_t>(y2);
        b.width = static_cast<std::uint16_t>(width);
        b.side = static_cast<std::int16_t>(side);
        b.style = static_cast<std::int16_t>(style);
        // The action frame is bit 0x08 here, whereas a text run uses 0x10 for it and 0x08 for a
        // block start.
        b.flags = static_cast<std::uint8_t>((o.withoutObs ? 0x01 : 0) | (o.withObs ? 0x02 : 0) |
                                            (o.notPresented ? 0x04 : 0) | (o.actionFrame ? 0x08 : 0));
        // extractFirst is bit 0x40 for a border and 0x80 for a text run; the lower five bits agree
        // in both.
        std::uint8_t e = static_cast<std::uint8_t>((o.measure ? 0x01 : 0) | (o.infraction ? 0x02 : 0) |
                                                   (o.regular ? 0x04 : 0) | (o.nonRegular ? 0x08 : 0) |
                                                   (o.officialOrNotApplying ? 0x10 : 0) | (o.extractFirst ? 0x40 : 0));
        if (e)
            b.extension = e;
        b.levels = o.levels;
        PutBytes(Out(), Record(8, b.Payload()));
    }

    void Picture(int type, int x, int y, int width, int height)
    {
        // Picture positions count downwards from the page's top as positive numbers, unlike text
        // and borders. A caller holding a cursor value must negate it, as Conclusion does.
        PictureRecord pic;
        pic.type = static_cast<std::int16_t>(type);
        pic.x = static_cast<std::uint16_t>(x);
        pic.y = static_cast<std::uint16_t>(y);
        pic.width = static_cast<std::uint16_t>(width);
        pic.height = static_cast<std::uint16_t>(height);
        pic.extX = pic.width; // played at the frame's own size
        pic.extY = pic.height;
        PutBytes(Out(), Record(10, pic.Payload()));
    }

    // Finishes the report: blocks, fonts, pages, levels, operations, header.
    void Finish(const std::string& title, std::array<std::string, 6> levelNames)
    {
        // Call once, after the last EndPage: the page records are serialized here, and an open
        // page would still have end 0.
        ReportSpec& s = r.spec;
        // The closing 255 byte is added only to a block that has records. An empty block stays
        // empty, and BuildReport then leaves the section out; this is the case for the page-end
        // block outside tech 16.
        if (!s.pageHeaderBlock.empty())
            PutBytes(s.pageHeaderBlock, Bytes {255});
        if (!s.pageEndBlock.empty())
            PutBytes(s.pageEndBlock, Bytes {255});
        for (const FontRecord& f : r.fonts)
            PutBytes(s.resources, Record(3, f.Payload()));
        int height = 0;
        for (const PageRecord& page : pages) {
            PutBytes(s.resources, Record(5, page.Payload()));
            height += page.height;
        }
        for (const LevelRecord& l : r.levels)
            PutBytes(s.levels, Record(2, l.Payload()));
        for (const OperationRecord& op : r.operations)
            PutBytes(s.operations, Record(4, op.Payload()));
        HeaderFields& h = s.header;
        h.generation = gen;
        h.language = lang;
        h.pageCount = static_cast<WORD>(pages.size());
        h.pageWidth = kPortraitWidth;
        h.pageHeight = kPortraitHeight;
        h.leftMargin = 567;
        h.topMargin = 720;
        h.bottomMargin = 720;
        h.layoutStep = kLayoutStep;
        h.pageEndOffset = 900;
        // The sum of the page heights, negated because y runs upward. Portrait and landscape pages
        // differ in height, so it cannot be had from the page count.
        h.totalHeight = -height;
        h.title = title;
        h.levelNames = levelNames;
        h.columnFlag = 0;
        h.column2Left = 7300;
        h.column3Left = 11900;
    }

    // The section the records go to.
    Bytes& Out()
    {
        // Each record goes through here at the moment it is written, so a change of place affects
        // only the records after it.
        if (place == SamplePlace::HeaderBlock)
            return r.spec.pageHeaderBlock;
        if (place == SamplePlace::PageEndBlock)
            return r.spec.pageEndBlock;
        return r.spec.body;
    }

    SampleReport& r;
    const Profile& p;
    WORD gen;
    WORD lang = 3;
    // The page total to print, as the previous pass found it; it may differ from the pages of this
    // pass.
    int total;
    std::vector<PageRecord> pages;

private:
    SamplePlace place = SamplePlace::Body;
    int runId = 0;
    // Top of the next page in report coordinates; BeginPage lowers it by each page's height.
    int nextTop = 0;
};

// ---- The report ---------------------------------------------------------

class Builder {
public:
    Builder(SampleReport& report, const Profile& profile, WORD generation, int pageTotal)
        : w(report, profile, generation, pageTotal),
          gen(generation)
    { }

    // The blocks come before any page and choose their section themselves; opening the first page
    // sends the records back to the body. Finish must stay last.
    void Build()
    {
        Levels();
        if (gen == 3)
            Operations();
        HeaderBlock();
        // Tech 16 alone has a page-end block and the three-column layout; the other three
        // generations share the portrait one.
        if (gen == 2) {
            PageEndBlock();
            Build16();
        } else {
            BuildPortraitReport();
        }
        std::array<std::string, 6> names = {w.T(kLevelNames[0]), w.T(kLevelNames[1]), "", "", "", ""};
        // \x96 is already a Windows-1252 byte, so it is joined to the converted texts and not
        // passed through T or C.
        w.Finish(w.T(kTitle) + " \x96 " + w.C(w.p.company), names);
    }

    int Pages() const { return static_cast<int>(w.pages.size()); }

private:
    // Level ids: building b is 1 + b, room k of it 10 * (1 + b) + 1 + k.
    static int BuildingId(int b) { return 1 + b; }
    // Building 1, room 0 gives 21. Buildings use 1 to 3 and rooms 11 to 32, so the two sets of ids
    // cannot meet.
    static int RoomId(int b, int k) { return 10 * (1 + b) + 1 + k; }

    std::string BuildingName(int b) const
    {
        return w.T(kLevelNames[0]) + " " + static_cast<char>('A' + b) + " \x96 " + w.C(w.p.buildings[b]);
    }
    std::string RoomName(int b, int k) const { return w.C(w.p.rooms[b][k]); }

    void Levels()
    {
        // All buildings are written before the rooms, so that the parent a room names is already
        // there. Buildings keep the default parent 0.
        for (int b = 0; b < 3; ++b) {
            LevelRecord l;
            l.level = 1;
            l.id = BuildingId(b);
            l.name = BuildingName(b);
            w.r.levels.push_back(l);
        }
        for (int b = 0; b < 3; ++b)
            for (int k = 0; k < 2; ++k) {
                LevelRecord l;
                l.level = 2;
                l.id = RoomId(b, k);
                l.parentId = BuildingId(b);
                l.name = RoomName(b, k);
                w.r.levels.push_back(l);
            }
    }

    void Operations()
    {
        for (int k = 0; k < 3; ++k) {
            OperationRecord op;
            // Codes 1 to 3 are those ItemObj assigns: 1 for a statutory check, 3 for another one,
            // and 2 in addition when there is a measure.
            op.code = static_cast<std::uint16_t>(k + 1);
            op.name = kOperationNames[k];
            w.r.operations.push_back(op);
        }
    }

    // The state of an inspected object in this generation.
    Obj ItemObj(const Item& it) const
    {
        Obj o;
        o.withObs = it.outcome == NotCompliant;
        o.notPresented = it.outcome == NotPresented;
        // In generation 3 an object that does not apply has none of the three outcome flags and is
        // marked by the extension bit below. The other generations have no such mark, so there it
        // counts as without observation.
        o.withoutObs = it.outcome == Compliant || (it.outcome == NotApplying && gen != 3);
        const Finding* f = it.finding >= 0 ? &kFindings[it.finding] : nullptr;
        o.measure = f && *f->measure.en;
        o.infraction = f && *f->infraction.en;
        o.regular = it.regular;
        o.nonRegular = !it.regular;
        // The same bit has two uses: in generation 2 it marks what belongs to the official report,
        // in generation 3 what does not apply. Generations 1 and 4 leave it clear.
        if (gen == 2)
            o.officialOrNotApplying = it.regular;
        if (gen == 3)
            o.officialOrNotApplying = it.outcome == NotApplying;
        o.levels = {BuildingId(it.building), RoomId(it.building, it.room)};
        if (gen == 3) {
            o.operations = {static_cast<std::int16_t>(it.regular ? 1 : 3)};
            if (o.measure)
                o.operations.push_back(2);
            o.layoutCode = 4;
        }
        return o;
    }

    // The union of the states of the objects of a building (room -1) or room.
    Obj GroupObj(int b, int k) const
    {
        // A heading carries the states of everything under it, so that it matches a filter
        // whenever one of its objects does. Room 0 of building 0 holds compliant and non-compliant
        // objects and gets both flags; in generation 3 its operations are {1, 2}.
        Obj u;
        for (const Item& it : kItems)
            if (it.building == b && (k < 0 || it.room == k))
                u = Union(u, ItemObj(it));
        // Union keeps the levels of the empty starting object, so they are set here: a building
        // heading names only its building, a room heading both.
        u.levels =
            k < 0 ? std::vector<std::int32_t> {BuildingId(b)} : std::vector<std::int32_t> {BuildingId(b), RoomId(b, k)};
        u.actionFrame = false;
        if (gen == 3)
            u.layoutCode = 2;
        return u;
    }

    // Runs that belong to no object: page heads, identification, conclusion.
    Obj Plain(bool extractFirst = false) const
    {
        Obj o;
        o.extractFirst = extractFirst;
        if (gen == 3)
            o.layoutCode = 1;
        // Portrait() needs an open page, so this may not be called from the block writers.
        if (gen == 2)
            o.officialOrNotApplying = w.Portrait(); // the lead pages belong to the official report
        return o;
    }

    std::string PageOf(int n) const
    {
        // In the first pass the total is still 1; the maximum prints page 3 as 3 / 3 and not 3 /
        // 1.
        return w.T(kPage) + " " + std::to_string(n) + " / " + std::to_string(std::max(w.total, n));
    }

    // ---- Blocks ----

    void HeaderBlock()
    {
        w.Into(SamplePlace::HeaderBlock);
        const bool wide = gen == 2; // the tech-16 blocks go on landscape pages
        // Computed from the constants and not with Writer::Right, because no page exists yet.
        const int right = wide ? kPortraitHeight - 700 : kPortraitWidth - 700;
        w.Picture(8, kLeft, 250, 900, 900);
        w.Text(Title, 2000, -330, w.T(kTitle));
        const std::string pageText = w.T(kPage) + " $$PAGENUMTOT$";
        const std::string pageShown = w.T(kPage) + " " + std::to_string(w.total) + "/    " + std::to_string(w.total);
        // Moved left by the width of the sample, so that the replaced text ends near the right
        // margin.
        w.Field(Body, right - w.Width(Body, pageShown), -400, pageText, pageShown);
        w.Text(Bold, 2000, -850, w.C(w.p.company) + " \x96 " + w.C(w.p.reference));
        w.Field(Bold, 2000, -1200, "$$EXTRACT$",
                w.T({"Extrait du rapport", "Uittreksel van het verslag", "Extract from report"}));
        if (gen == 3)
            w.Field(Note, 7000, -1200, "$$FILTEROPE$", "Controle = Periodic inspection");
        w.Field(Note, 2000, -1500, "$$FILTEROBS$", "Object with observation");
        w.Field(Note, 2000, -1780, wide ? "$$FILTER1LEVEL7000$" : "$$FILTER1LEVEL8000$", "Building A");
        w.Field(Note, 2000, -2040, wide ? "$$FILTER2LEVEL7000$" : "$$FILTER2LEVEL8000$", "Room");
        if (wide) {
            // Field reads only actionFrame from this object, so no other state needs setting.
            Obj frame;
            frame.actionFrame = true; // shown in the official report only
            const std::string official = w.T(kOfficial);
            w.Field(Heading, right - w.Width(Heading, official), -850, official, official, frame);
            // The column heads come last: the rows start under them.
            const int y = -2330;
            w.Border(kLeft - 100, right + 100, y + 60, y + 60, 0, 20);
            w.Text(Bold, kLeft, y, w.T(kColumns16[0]));
            w.Text(Bold, 7400, y, w.T(kColumns16[1]));
            w.Text(Bold, 12000, y, w.T(kColumns16[2]));
        } else {
            w.Border(kLeft - 100, right + 100, -2330, -2330, 0, 20);
        }
    }

    void PageEndBlock()
    {
        w.Into(SamplePlace::PageEndBlock);
        // These are tech-16 blocks for landscape pages, hence the portrait height as the width; as
        // in HeaderBlock, there is no page to ask.
        const int right = kPortraitHeight - 700;
        w.Border(kLeft - 100, right + 100, -150, -150, 0, 10);
        const std::string signedText = w.T(kDoneAt) + " " + w.C(w.p.city) + " " + w.T(kOn) + " " + w.C(w.p.signedOn) +
            " \x96 " + w.T(kTheInspector) + " " + w.C(w.p.inspector);
        w.Text(Note, kLeft, -250, signedText);
        w.TextRight(Note, right, -250, w.T(kConfidential));
    }

    // ---- Page heads in the body ----

    void PageHead()
    {
        // Must run directly after BeginPage: the page number, right edge and, for tech 16, the
        // official mark are all read from the page just opened. Only page 1 gets extractFirst.
        const bool first = w.PageNumber() == 1;
        const Obj plain = Plain(first);
        const int right = w.Right();
        w.Picture(8, kLeft, 250, 900, 900);
        w.Text(Title, 2000, -330, w.T(kTitle), plain);
        w.TextRight(Body, right, -400, PageOf(w.PageNumber()), plain);
        w.Text(Serif, 2000, -830, w.T(kSubtitle), plain);
        w.TextRight(Mono, right, -700, w.T(kRef) + " " + w.C(w.p.reference), plain);
        w.Text(Bold, 2000, -1280, w.C(w.p.company) + " \x96 " + w.C(w.p.city), plain);
        w.Border(kLeft - 100, right + 100, -1750, -1750, 0, 20, plain);
        // Puts the cursor 300 below the head's rule; each new page starts its content here.
        y = -2050;
    }

    // Room left on the page for a block of height h; else a new page.
    void Need(int h)
    {
        // On a portrait page with y at -15000, a block of 938 still ends at the limit of -15938
        // and stays, while one of 939 opens a new page. The new page keeps the orientation. A
        // block is not split, so h should be its full height.
        if (y - h < w.Bottom()) {
            NewPage(w.Portrait());
        }
    }
    void NewPage(bool portrait)
    {
        // The old page is closed before the new one opens, because its end is the size of the body
        // at that moment. Only the first page has nothing to close.
        if (!w.pages.empty())
            w.EndPage();
        w.BeginPage(portrait);
        PageHead();
    }

    // Whether a run starts a block that the repagination keeps together: not
    // when it follows a heading, which it joins.
    bool Start()
    {
        // The mark left by a heading is used up by the first call, so just one block joins the
        // heading. Call it once for each block, on its first run.
        const bool start = !keepWithNext;
        keepWithNext = false;
        return start;
    }

    // A section title; keep with it the height of what comes first under it.
    void SectionTitle(const std::string& text, const Obj& o = {}, int keep = 0)
    {
        // 700 covers the 530 that the title and its rule take. keep adds the height of what
        // follows, so that a heading is not left alone at the foot of a page.
        Need(700 + keep);
        w.Text(Heading, kLeft, y, text, o, Start());
        keepWithNext = true;
        y -= 380;
        w.Border(kLeft - 100, w.Right() + 100, y, y, 0, 10, o);
        y -= 150;
    }

    // Label and value rows of the identification.
    void Identification()
    {
        const Obj plain = Plain(true);
        const int c1 = kLeft + 200, c2 = 3600, c3 = 6900, c4 = 8700;
        const int top = y;
        y -= 120;
        // The lambda captures y by reference, so each call moves the page cursor down by one row.
        auto row = [&](const Tr& label, const std::string& value) {
            w.Text(Body, c1, y, w.T(label), plain, Start());
            w.Text(Bold, c2, y, value, plain);
            y -= 290;
        };
        row(kCompany, w.C(w.p.company));
        row(kAddress, w.C(w.p.address));
        row(kActivity, w.C(w.p.activity));
        w.Tabbed(Body, c1, y, {w.T(kDate), w.C(w.p.date), w.T(kInspector), w.C(w.p.inspector)}, {c2, c3, c4}, plain,
                 Start());
        y -= 290;
        row(kKind, w.T(kKindValue));
        w.Tabbed(Body, c1, y, {w.T(kNumber), w.C(w.p.reference), w.T(kPages), std::to_string(w.total)}, {c2, c3, c4},
                 plain, Start());
        y -= 290;
        // Drawn after the rows because its lower edge depends on where they ended; top was saved
        // for the upper one.
        w.Border(kLeft, w.Right(), top + 60, y - 50, 6, 10, plain);
        y -= 250;
    }

    void Summary()
    {
        const Obj plain = Plain(true);
        int inspected = 0, observed = 0, notPresented = 0, compliant = 0;
        for (const Item& it : kItems) {
            ++inspected;
            // A comparison adds 0 or 1. With the present table the counts are 18 inspected, 8 with
            // observation, 2 not presented and 6 compliant; the two objects that do not apply
            // appear only in the total.
            observed += it.outcome == NotCompliant;
            notPresented += it.outcome == NotPresented;
            compliant += it.outcome == Compliant;
        }
        SectionTitle(w.T(kSummary), plain);
        const int c1 = kLeft + 200, c2 = 4000, c3 = 6900, c4 = 9700;
        w.Tabbed(Body, c1, y, {w.T(kInspected), std::to_string(inspected), w.T(kWithObs), std::to_string(observed)},
                 {c2, c3, c4}, plain, Start());
        y -= 290;
        w.Tabbed(
            Body, c1, y,
            {w.T(kNotPresentedCount), std::to_string(notPresented), w.T(kCompliantCount), std::to_string(compliant)},
            {c2, c3, c4}, plain, Start());
        y -= 400;
    }

    // ---- Tech 10, 20, 35: portrait sections, a landscape summary ----

    int ItemHeight(const Item& it) const
    {
        // Must give exactly what ItemBlock takes from the cursor, or the page breaks go wrong;
        // change both together. The first object has two base lines, an observation and a measure:
        // 4 * 280 + 380 for its frame + 140 = 1640.
        int lines = 2;
        if (it.finding >= 0) {
            const Finding& f = kFindings[it.finding];
            lines += 1 + (*f.measure.en ? 1 : 0) + (*f.infraction.en ? 1 : 0);
        }
        return lines * 280 + (it.action && gen != 2 ? 380 : 0) + 140;
    }

    void ItemBlock(const Item& it)
    {
        const Obj o = ItemObj(it);
        const int c1 = kLeft + 200, c2 = 3300, c3 = 6900, c4 = 8400;
        w.Text(Bold, c1, y, w.T(kKinds[it.kind]), o, Start());
        w.Text(Body, c3, y, w.T(kResult), o);
        // Follows ItemObj: outside generation 3 an object that does not apply is flagged as
        // without observation, so its text says compliant too.
        w.Text(Bold, c4, y, w.T(kStatus[it.outcome == NotApplying && gen != 3 ? Compliant : it.outcome]), o);
        y -= 280;
        w.Tabbed(Body, c1, y,
                 {w.T(kSerial), w.C(it.serial) + " (" + std::to_string(it.year) + ")", w.T(kControl),
                  w.T(it.regular ? kRegular : kNonRegular)},
                 {c2, c3, c4}, o);
        y -= 280;
        if (it.finding >= 0) {
            const Finding& f = kFindings[it.finding];
            w.Text(Note, c1, y, w.T(kObservation), o);
            w.Text(Note, c2, y, w.T(f.observation), o);
            y -= 280;
            if (*f.measure.en) {
                w.Text(Body, c1, y, w.T(kMeasure), o);
                w.Text(Body, c2, y, w.T(f.measure), o);
                y -= 280;
            }
            if (*f.infraction.en) {
                w.Text(Body, c1, y, w.T(kInfraction), o);
                w.Text(Bold, c2, y, w.T(f.infraction), o);
                y -= 280;
            }
        }
        if (it.action && gen != 2) {
            // A fresh object and not a copy of o, so the frame carries no measure, infringement or
            // statutory bits. Levels and operations are copied, which ties it to the same
            // building, room and operation types.
            Obj frame;
            frame.withObs = true;
            frame.actionFrame = true;
            frame.levels = o.levels;
            frame.operations = o.operations;
            frame.layoutCode = o.layoutCode;
            y -= 40;
            w.Text(Bold, c2, y, w.T(kAction), frame);
            // The box reaches 60 above the text's top and 40 below its height of 240, so it spans
            // 340 in all.
            w.Border(c2 - 120, w.Right() - 200, y + 60, y - w.Height(Bold) - 40, 6, 15, frame);
            y -= 340;
        }
        y -= 140;
    }

    void BuildPortraitReport()
    {
        NewPage(true);
        Identification();
        Summary();
        for (int b = 0; b < 3; ++b) {
            // Reserves space for the title, the first room heading and the first object together,
            // so the break comes before the building title and not behind it.
            SectionTitle(BuildingName(b), GroupObj(b, -1), 330 + ItemHeight(kItems[b * 6]));
            for (int k = 0; k < 2; ++k) {
                const Obj room = GroupObj(b, k);
                // Asks for the room heading and the room's first object at once, so that the break
                // comes before the heading.
                Need(300 + ItemHeight(kItems[b * 6 + k * 3]));
                w.Text(Bold, kLeft, y, w.T(kLevelNames[1]) + (w.lang == 3 ? ": " : " : ") + RoomName(b, k), room,
                       Start());
                keepWithNext = true;
                y -= 330;
                for (const Item& it : kItems)
                    if (it.building == b && it.room == k) {
                        Need(ItemHeight(it));
                        ItemBlock(it);
                    }
                w.Border(kLeft, w.Right(), y + 80, y + 80, 0, 10, room);
                y -= 200;
            }
        }
        // The observations on one landscape page.
        NewPage(false);
        Recap();
        // The conclusion and the signature.
        NewPage(true);
        Conclusion();
        // NewPage closes only the page before it, so the last page is closed here, before Finish
        // writes its record.
        w.EndPage();
    }

    void Recap()
    {
        const Obj plain = Plain();
        SectionTitle(w.T(kRecap), plain);
        // Left edges of the five columns. The wrap widths below are the differences less a gap of
        // 250, for example 3950 for the observation column.
        const int cols[5] = {kLeft, 2900, 5300, 8700, 12900};
        const int right = w.Right();
        // && calls Start() for the first column alone. One call uses up the heading's mark; a
        // second would make another column start a block in the same row.
        for (int c = 0; c < 5; ++c)
            w.Text(Bold, cols[c], y, w.T(kRecapColumns[c]), plain, c == 0 && Start());
        y -= 300;
        w.Border(kLeft - 100, right + 100, y + 20, y + 20, 0, 15, plain);
        y -= 100;
        // No row asks Need for space: the table counts on the eight findings fitting between y
        // -2980 and -11006. More findings or longer texts use up that room.
        for (const Item& it : kItems) {
            if (it.finding < 0)
                continue;
            const Finding& f = kFindings[it.finding];
            const Obj o = ItemObj(it);
            const auto obs = w.Wrap(Note, w.T(f.observation), cols[4] - cols[3] - 250);
            std::string measure = w.T(f.measure);
            if (*f.infraction.en)
                measure += (measure.empty() ? "" : "; ") + w.T(f.infraction);
            const auto meas = w.Wrap(Body, measure, right - cols[4]);
            const auto kind = w.Wrap(Body, w.T(kKinds[it.kind]), cols[3] - cols[2] - 250);
            // Wrap gives no lines for an empty text, and one finding has neither measure nor
            // infringement. The tallest column sets the row height, with 1 as the lower limit.
            const int lines = static_cast<int>(std::max({obs.size(), meas.size(), kind.size(), std::size_t {1}}));
            w.Text(Body, cols[0], y, std::string(1, static_cast<char>('A' + it.building)), o, Start());
            w.Text(Body, cols[1], y, RoomName(it.building, it.room), o);
            for (std::size_t k = 0; k < kind.size(); ++k)
                w.Text(Body, cols[2], y - 260 * static_cast<int>(k), kind[k], o);
            for (std::size_t k = 0; k < obs.size(); ++k)
                w.Text(Note, cols[3], y - 260 * static_cast<int>(k), obs[k], o);
            for (std::size_t k = 0; k < meas.size(); ++k)
                w.Text(Body, cols[4], y - 260 * static_cast<int>(k), meas[k], o);
            // A row of two lines takes 520 + 60 down to its rule, then another 120 to the next
            // row's top.
            y -= 260 * lines + 60;
            w.Border(kLeft - 100, right + 100, y, y, 0, 5, o);
            y -= 120;
        }
    }

    void Conclusion()
    {
        const Obj plain = Plain();
        SectionTitle(w.T(kConclusion), plain);
        // The first line joins the heading, as Start() gives false for it; each later line starts
        // a block of its own.
        for (const std::string& line : w.Wrap(Body, w.T(kConclusionText), w.Right() - kLeft - 200)) {
            w.Text(Body, kLeft + 100, y, line, plain, Start());
            y -= 290;
        }
        y -= 500;
        w.Text(Body, kLeft + 100, y,
               w.T(kDoneAt) + " " + w.C(w.p.city) + (w.lang == 1 ? ", " : " ") + w.T(kOn) + " " + w.C(w.p.signedOn),
               plain, Start());
        y -= 400;
        w.Text(Body, 6500, y, w.T(kTheInspector), plain);
        y -= 300;
        w.Text(Serif, 6500, y, w.C(w.p.inspector), plain);
        // Negated for the picture's downward count: with y at -5000 the picture starts at 4700,
        // which is 300 above the cursor.
        w.Picture(9, 9300, -y - 300, 1100, 1100);
        y -= 1400;
    }

    // ---- Tech 16: portrait lead pages, landscape pages in three columns ----

    void Build16()
    {
        // Two portrait lead pages come first, then as many landscape pages as the rows need.
        // Plain() marks runs as official by the page's orientation, so these texts must be written
        // while a portrait page is open.
        NewPage(true);
        {
            const Obj plain = Plain(true);
            w.Text(Heading, kLeft, y, w.T(kOfficial), plain, true);
            y -= 450;
        }
        Identification();
        for (const std::string& line : w.Wrap(Note, w.T(kOfficialNote), w.Right() - kLeft - 200)) {
            w.Text(Note, kLeft + 100, y, line, Plain(), true);
            y -= 280;
        }
        y -= 300;
        Summary();
        NewPage(true);
        PerBuilding();
        Conclusion();
        NewPage(false);
        Heads16();
        // The first object is in building 0, so no separator is drawn above the first row.
        int lastBuilding = 0;
        for (const Item& it : kItems) {
            const int h = Row16Height(it);
            // Keeps 700 above the bottom limit for the footer: rows may go down to -10306, while
            // the footer's rule is at -10606.
            if (y - h < w.Bottom() + 700) {
                // The footer goes first, as it belongs to the page being left; NewPage would close
                // that page.
                Footer16();
                NewPage(false);
                Heads16();
            } else if (it.building != lastBuilding) {
                // Only within a page: after a page break the column heads already part the rows.
                // The 120 taken here is not in the check above, but fits into the 300 between the
                // row limit and the footer's rule.
                w.Border(kLeft - 100, w.Right() + 100, y + 100, y + 100, 0, 30, ItemObj(it), 2);
                y -= 120;
            }
            lastBuilding = it.building;
            Row16(it);
        }
        Footer16();
        w.EndPage();
    }

    void PerBuilding()
    {
        const Obj plain = Plain(true);
        SectionTitle(w.T(kPerBuilding), plain);
        for (int b = 0; b < 3; ++b) {
            int objects = 0, observed = 0;
            for (const Item& it : kItems)
                if (it.building == b) {
                    ++objects;
                    observed += it.outcome == NotCompliant;
                }
            // Counted from the item table, so building A reads 6 objects and 4 observations.
            w.Tabbed(Body, kLeft + 200, y,
                     {BuildingName(b), std::to_string(objects) + " " + w.T(kObjects),
                      std::to_string(observed) + " " + w.T(kObservations)},
                     {6000, 8400}, plain, Start());
            y -= 290;
        }
        y -= 200;
    }

    void Heads16()
    {
        const Obj plain = Plain();
        w.Text(Bold, kLeft, y, w.T(kColumns16[0]), plain, true);
        w.Text(Bold, 7400, y, w.T(kColumns16[1]), plain);
        w.Text(Bold, 12000, y, w.T(kColumns16[2]), plain);
        y -= 300;
        w.Border(kLeft - 100, w.Right() + 100, y, y, 0, 20, plain);
        y -= 150;
    }

    void Footer16()
    {
        const Obj plain = Plain();
        // At a fixed height, whatever the rows used: -10706 on a landscape page. The cursor is
        // left alone.
        const int foot = w.Bottom() + 300;
        w.Border(kLeft - 100, w.Right() + 100, foot + 100, foot + 100, 0, 10, plain);
        const std::string signedText = w.T(kDoneAt) + " " + w.C(w.p.city) + " " + w.T(kOn) + " " + w.C(w.p.signedOn) +
            " \x96 " + w.T(kTheInspector) + " " + w.C(w.p.inspector);
        w.Text(Note, kLeft, foot, signedText, plain, true);
        w.TextRight(Note, w.Right(), foot, w.T(kConfidential), plain);
    }

    struct Row16Text {
        std::vector<std::pair<int, std::string>> col1, col2, col3; // font, text
    };

    // The one source for a row's content: Row16Height counts these lines and Row16 draws them, so
    // height and drawing cannot differ.
    Row16Text Row16Texts(const Item& it) const
    {
        Row16Text t;
        t.col1.push_back({Bold, w.T(kKinds[it.kind])});
        // Cuts the building's name down to the word and its letter: six characters of Gebouw, a
        // blank and A make 8. The count is right because the text has one byte for each character.
        t.col1.push_back({Body,
                          BuildingName(it.building).substr(0, w.T(kLevelNames[0]).size() + 2) + " \x96 " +
                              RoomName(it.building, it.room)});
        t.col1.push_back({Mono, w.C(it.serial) + " (" + std::to_string(it.year) + ")"});
        t.col2.push_back({Bold, w.T(kStatus[it.outcome == NotApplying ? Compliant : it.outcome])});
        t.col3.push_back({Body, w.T(kControl) + " " + w.T(it.regular ? kRegular : kNonRegular)});
        if (it.finding >= 0) {
            const Finding& f = kFindings[it.finding];
            // 4300 leaves a gap of 300 before the third column at 12000. In that column 4200 ends
            // at 16200 at most, just inside the rules, which run to 16238.
            for (const std::string& line : w.Wrap(Note, w.T(f.observation), 4300))
                t.col2.push_back({Note, line});
            if (*f.measure.en)
                for (const std::string& line : w.Wrap(Body, w.T(kMeasure) + " " + w.T(f.measure), 4200))
                    t.col3.push_back({Body, line});
            if (*f.infraction.en)
                for (const std::string& line : w.Wrap(Bold, w.T(kInfraction) + " " + w.T(f.infraction), 4200))
                    t.col3.push_back({Bold, line});
        }
        return t;
    }

    int Row16Height(const Item& it) const
    {
        const Row16Text t = Row16Texts(it);
        // The first column has three lines, so a row is at least 3 * 270 + 200 = 1010 high.
        return 270 * static_cast<int>(std::max({t.col1.size(), t.col2.size(), t.col3.size()})) + 200;
    }

    void Row16(const Item& it)
    {
        const Obj o = ItemObj(it);
        const Row16Text t = Row16Texts(it);
        const int top = y;
        // Each column starts again at the row's top and does not move y, so their lengths are
        // independent. Only the first line of the first column starts a block, which keeps the row
        // together as one.
        auto column = [&](int x, const std::vector<std::pair<int, std::string>>& lines, bool first) {
            int at = top;
            for (std::size_t k = 0; k < lines.size(); ++k, at -= 270)
                w.Text(lines[k].first, x, at, lines[k].second, o, first && k == 0);
        };
        column(kLeft, t.col1, true);
        column(7400, t.col2, false);
        column(12000, t.col3, false);
        y -= Row16Height(it);
        // The rule lies 100 above the next row's top and carries this object's state, so it goes
        // with the row above it.
        w.Border(kLeft - 100, w.Right() + 100, y + 100, y + 100, 0, 5, o);
    }

    Writer w;
    WORD gen;
    // The cursor: where the next text's top goes, relative to the page's top and negative
    // downwards. PageHead resets it on each page.
    int y = 0;
    // Set by a heading and cleared by the next Start().
    bool keepWithNext = false;
};

} // namespace

// Returns the first font with this id, or a null pointer. It points into report.fonts and is valid
// only while that list is unchanged and the report exists.
const FontRecord* SampleFont(const SampleReport& report, int id)
{
    for (const FontRecord& f : report.fonts)
        if (f.id == id)
            return &f;
    return nullptr;
}

SampleReport MakeSampleReport(WORD generation)
{
    // Checked before the table access below, which has four entries; generation 0 would otherwise
    // read in front of it.
    if (generation < 1 || generation > 4)
        throw std::invalid_argument("no sample of generation " + std::to_string(generation));
    const Profile& profile = kProfiles[generation - 1];
    // Written twice: the page count the first pass finds stands in the
    // second one's page numbers.
    int total = 1;
    for (int pass = 0;; ++pass) {
        // A new report for each pass, because the builder appends to whatever the report already
        // holds.
        SampleReport report;
        report.file = profile.file;
        Builder b(report, profile, generation, total);
        b.Build();
        // If the first pass makes 7 pages, 7 differs from the starting total of 1; the second pass
        // prints 7, makes 7 again and is returned. Should the printed total itself shift the page
        // count, the third pass is returned in any case, so the loop ends.
        if (b.Pages() == total || pass == 2)
            return report;
        total = b.Pages();
    }
}

} // namespace klrtest
