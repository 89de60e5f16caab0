/*
 * Entry screen for the yearly balance of materials and energy. A valid four-digit year drives
 * compute, which loads that year's material totals and beer balance, fills the meter fields and
 * both read-only lists, and caches what it loaded. LastComputedYear stops the same year from
 * loading twice, and formShow resets it so each showing loads again. save recomputes, gathers the
 * fields and cached lists into a BalanceSheet and opens a print preview of it.
 */
#include "reports/UBILANCIO.h"

#include "recordstore/numbers.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"
#include "ui/report_preview.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace {

// The year must be exactly four characters; shorter text is taken as a year still being typed.
constexpr int YearLength = 4;

QPlainTextEdit *resultList(const QString &name, QWidget *parent)
{
    auto *list = new QPlainTextEdit(parent);
    list->setObjectName(name);
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // NoFocus keeps tabbing on the entry fields and off the read-only lists.
    list->setFocusPolicy(Qt::NoFocus);
    // Wide enough for 92 fixed-width characters plus 24 pixels of margin, and eight lines tall.
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QString(92, u'0')) + 24);
    list->setFixedHeight(list->fontMetrics().lineSpacing() * 8);
    return list;
}

IntegerField *readingField(const QString &name, QWidget *parent)
{
    auto *field = new IntegerField(parent);
    field->setObjectName(name);
    return field;
}

AmountField *amountField(const QString &name, QWidget *parent)
{
    auto *field = new AmountField(parent);
    field->setObjectName(name);
    return field;
}

} // namespace

// Every widget is created with this screen as parent, so Qt deletes them with it.
TFBILANCIO::TFBILANCIO(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      LANNO(readingField(u"LANNO"_s, this)),
      INICON(readingField(u"INICON"_s, this)),
      FINCON(readingField(u"FINCON"_s, this)),
      LAVCON(readingField(u"LAVCON"_s, this)),
      INIENE(readingField(u"INIENE"_s, this)),
      FINENE(readingField(u"FINENE"_s, this)),
      LAVENE(readingField(u"LAVENE"_s, this)),
      DOUBL3(amountField(u"DOUBL3"_s, this)),
      VENDUTA(amountField(u"VENDUTA"_s, this)),
      GIACENZA(amountField(u"GIACENZA"_s, this)),
      RMATPRIME(resultList(u"RMATPRIME"_s, this)),
      RTIPIBIRRA(resultList(u"RTIPIBIRRA"_s, this))
{
    setObjectName(u"FBILANCIO"_s);
    setWindowTitle(u"Bilancio annuo di materia e di energia"_s);
    LANNO->setNegativeAllowed(false);
    LANNO->setMaxLength(YearLength);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Anno di riferimento"_s, this), 0, 0);
    grid->addWidget(LANNO, 0, 1);
    grid->addWidget(new QLabel(u"MATERIE PRIME          Quantità caricata     Giacenza a fine anno"_s, this), 1, 0, 1, 6);
    grid->addWidget(RMATPRIME, 2, 0, 1, 6);
    grid->addWidget(new QLabel(u"Contalitri Fiscale, da:"_s, this), 3, 0);
    grid->addWidget(INICON, 3, 1);
    grid->addWidget(new QLabel(u"a:"_s, this), 3, 2);
    grid->addWidget(FINCON, 3, 3);
    grid->addWidget(new QLabel(u"avanzamento per i lavaggi"_s, this), 3, 4);
    grid->addWidget(LAVCON, 3, 5);
    grid->addWidget(new QLabel(u"Misuratore Energetico, da:"_s, this), 4, 0);
    grid->addWidget(INIENE, 4, 1);
    grid->addWidget(new QLabel(u"a:"_s, this), 4, 2);
    grid->addWidget(FINENE, 4, 3);
    grid->addWidget(new QLabel(u"avanzamento per i lavaggi"_s, this), 4, 4);
    grid->addWidget(LAVENE, 4, 5);
    grid->addWidget(new QLabel(u"TIPO diBIRRA                                  n° di cotte   Quantità prodotta"_s, this), 5, 0,
                    1, 6);
    grid->addWidget(RTIPIBIRRA, 6, 0, 1, 6);
    grid->addWidget(new QLabel(u"Birra prodotta in litri"_s, this), 7, 0);
    grid->addWidget(DOUBL3, 7, 1);
    grid->addWidget(new QLabel(u"Birra venduta in litri"_s, this), 8, 0);
    grid->addWidget(VENDUTA, 8, 1);
    grid->addWidget(new QLabel(u"Giacenza birra CONDIZIONATA al 31 dicmbre"_s, this), 9, 0);
    grid->addWidget(GIACENZA, 9, 1);
    auto *note = new QLabel(u"(se non sono stati memorizzati i movimenti durante l'anno è necessario inserire nella "
                            u"sezione Materie Prime almeno i totali)"_s,
                            this);
    note->setWordWrap(true);
    grid->addWidget(note, 10, 0, 1, 6);
    grid->addLayout(makeButtonRow(), 11, 0, 1, 6);

    // The year is checked only on leaving the field: an invalid year fails on LANNO with no
    // message, and a valid one recomputes.
    addField(LANNO, [this] { return yearCheck(); }, CheckWhen::LeavingOnly);
    // The other fields are registered without a check, so any value passes.
    for (QWidget *field : {static_cast<QWidget *>(INICON), static_cast<QWidget *>(FINCON), static_cast<QWidget *>(LAVCON),
                           static_cast<QWidget *>(INIENE), static_cast<QWidget *>(FINENE), static_cast<QWidget *>(LAVENE),
                           static_cast<QWidget *>(DOUBL3), static_cast<QWidget *>(VENDUTA),
                           static_cast<QWidget *>(GIACENZA)})
        addField(field);

    // Every key typed in the year computes again once it names another year.
    connect(LANNO, &QLineEdit::textEdited, this, [this] { guarded(this, [this] { compute(); }); });
}

void TFBILANCIO::formShow()
{
    // A value no valid year can equal forces the next compute to reload, even when the year has
    // not changed.
    LastComputedYear = u"****"_s;
    // Starts from the shared run context's current year, cut to four characters.
    LANNO->setText(m_context.run.CurrentYear.left(YearLength));
    guarded(this, [this] { compute(); });
    LANNO->setFocus(Qt::OtherFocusReason);
}

CheckResult TFBILANCIO::yearCheck()
{
    const int year = LANNO->text().toInt();
    // Rejects text that is not four characters long or a year outside FirstBalanceYear to
    // LastBalanceYear.
    if (LANNO->text().size() != YearLength || year < FirstBalanceYear || year > LastBalanceYear)
        return CheckResult::failed(QString(), LANNO);
    compute();
    return CheckResult::ok();
}

void TFBILANCIO::compute()
{
    const QString yearText = LANNO->text().left(YearLength);
    // A year still being typed names no year file: reading one would leave an empty file of
    // that name behind.
    const int typedYear = yearText.toInt();
    if (yearText.size() != YearLength || typedYear < FirstBalanceYear || typedYear > LastBalanceYear)
        return;
    // Typing that ends on the year already shown loads nothing, and neither does leaving the field
    // after textEdited has already computed it.
    if (yearText == LastComputedYear)
        return;
    LastComputedYear = yearText;
    // The year chosen here also becomes the shared run context's current year.
    m_context.run.CurrentYear = yearText;
    // Fields and caches are cleared before loading, so a loader that throws leaves them empty
    // rather than showing the previous year's figures.
    RMATPRIME->clear();
    RTIPIBIRRA->clear();
    for (IntegerField *field : {INICON, FINCON, LAVCON, INIENE, FINENE, LAVENE})
        field->clear();
    m_materials.clear();
    m_beerTypes.clear();

    const int year = typedYear;
    m_materials = loadMaterialTotals(m_context.folders, year);
    RMATPRIME->setPlainText(materialTotalLines(m_materials).join(u'\n'));

    // The current company's meter type goes to the balance loader along with the year.
    const BeerBalance balance = loadBeerBalance(m_context.folders, year, m_context.gate.CurrentCompany.MeterType);
    BalanceSheet fields;
    // fillComputedFields fills only the meter fields and DOUBL3, so VENDUTA and GIACENZA keep what
    // the operator typed.
    fillComputedFields(fields, balance);
    INICON->setText(fields.INICON);
    FINCON->setText(fields.FINCON);
    LAVCON->setText(fields.LAVCON);
    INIENE->setText(fields.INIENE);
    FINENE->setText(fields.FINENE);
    LAVENE->setText(fields.LAVENE);
    DOUBL3->setText(fields.DOUBL3);
    m_beerTypes = balance.beerTypes;
    RTIPIBIRRA->setPlainText(beerTypeLines(m_beerTypes).join(u'\n'));
}

bool TFBILANCIO::save()
{
    // Recomputes first so the sheet matches the year shown; if the year is unchanged, nothing
    // reloads and the typed meter values stay.
    compute();
    BalanceSheet sheet;
    sheet.LANNO = LANNO->text();
    sheet.exciseCode = m_context.gate.CurrentCompany.ExciseCode;
    sheet.companyName = m_context.gate.CurrentCompany.CompanyName;
    sheet.INICON = INICON->text();
    sheet.FINCON = FINCON->text();
    sheet.LAVCON = LAVCON->text();
    sheet.INIENE = INIENE->text();
    sheet.FINENE = FINENE->text();
    sheet.LAVENE = LAVENE->text();
    sheet.DOUBL3 = DOUBL3->text();
    sheet.VENDUTA = VENDUTA->text();
    sheet.GIACENZA = GIACENZA->text();
    // The lists come from the cached loads, not from the text shown in the read-only lists.
    sheet.materials = m_materials;
    sheet.beerTypes = m_beerTypes;
    // The lambda captures sheet by value, so the preview draws from its own copy whatever is
    // edited on this screen afterwards.
    showReportPreview(this, windowTitle(), BalanceOrientation,
                      [sheet](ReportCanvas &canvas) { drawMaterialBalance(canvas, sheet); }, PreviewZoom::FitWidth);
    // Always reports success once the preview has been shown.
    return true;
}
