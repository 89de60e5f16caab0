/*
 * Searches the excise or the corrections register over a span of periods in one year. The
 * constructor builds the radio group, with one button per register keyed by its enum value, plus
 * the start month/year field and the end period field. confirmChecks parses both texts through
 * checkSearchPeriods for the chosen register, stores the periods and announces the CSV name. save
 * then runs the search on the stored m_periods, so it depends on confirmChecks having succeeded
 * first.
 */
#include "reports/URICREGDER.h"

#include "reports/search_files.h"
#include "ui/app_context.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFRICREGDER::TFRICREGDER(AppContext &context, QWidget *parent)
    : SearchScreen(context, parent),
      RREGISTRI(new QGroupBox(this)),
      m_registers(new QButtonGroup(this)),
      MDADA(new QLineEdit(this)),
      MDAAL(new QLineEdit(this))
{
    setObjectName(u"FRICREGDER"_s);
    setWindowTitle(searchCaption(SearchKind::TaxRecords));
    RREGISTRI->setObjectName(u"RREGISTRI"_s);
    MDADA->setObjectName(u"MDADA"_s);
    MDAAL->setObjectName(u"MDAAL"_s);
    // "99/9999" takes two digits, a slash and four digits, for the month and the year; an
    // underscore marks each position not yet typed.
    MDADA->setInputMask(u"99/9999;_"_s);
    MDAAL->setInputMask(u"99;_"_s);
    MDADA->setFixedWidth(MDADA->fontMetrics().horizontalAdvance(u"00/00000"_s) + 16);
    MDAAL->setFixedWidth(MDAAL->fontMetrics().horizontalAdvance(u"0000"_s) + 16);

    auto *choices = new QVBoxLayout(RREGISTRI);
    // Each button id is the enum value cast to int, so checkedId maps straight back to a
    // TaxRegister in chosenRegister.
    const TaxRegister registers[] = {TaxRegister::Excise, TaxRegister::Corrections};
    for (TaxRegister which : registers) {
        auto *button = new QRadioButton(taxRegisterText(which), RREGISTRI);
        button->setObjectName(u"RREGISTRI"_s + QString::number(int(which)));
        m_registers->addButton(button, int(which));
        choices->addWidget(button);
    }
    m_registers->button(int(TaxRegister::Excise))->setChecked(true);

    auto *form = new QFormLayout;
    form->addRow(RREGISTRI);
    form->addRow(u"Dal mese/anno"_s, MDADA);
    form->addRow(u"Al mese"_s, MDAAL);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeSearchButtonRow());

    // Leaving the start field clears the CSV label left by an earlier search, which may no longer
    // match the new range.
    addField(MDADA, [this] {
        clearCsvLabel();
        return CheckResult::ok();
    }, CheckWhen::LeavingOnly);
    addField(MDAAL);
    // The register is chosen first in tab order.
    const QList<QAbstractButton *> choicesInOrder = m_registers->buttons();
    // The tab chain starts with the radio buttons in group order, then the two fields, then the
    // confirm and close buttons; each widget is linked to the next one.
    QList<QWidget *> chain(choicesInOrder.begin(), choicesInOrder.end());
    chain << MDADA << MDAAL << confirmButton() << closeButton();
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
}

TaxRegister TFRICREGDER::chosenRegister() const
{
    // Any id other than Corrections, including -1 when no button is checked, yields Excise.
    return m_registers->checkedId() == int(TaxRegister::Corrections) ? TaxRegister::Corrections
                                                                      : TaxRegister::Excise;
}

void TFRICREGDER::formShow()
{
    setWindowTitle(searchCaption(SearchKind::TaxRecords));
    hideOpenButton();
    clearCsvLabel();
    MDADA->setText(u"01/"_s + QString::number(m_context.clock.today().year()));
    MDAAL->setText(u"22"_s);
    MDADA->setFocus(Qt::OtherFocusReason);
}

bool TFRICREGDER::confirmChecks()
{
    hideOpenButton();
    const SearchPeriodsCheck check = checkSearchPeriods(chosenRegister(), MDADA->text(), MDAAL->text());
    // A fault puts the focus on the field it names; only when there is no fault is check.periods
    // dereferenced.
    if (check.fault == RangeFault::Start)
        return present(CheckResult::failed(), MDADA);
    if (check.fault == RangeFault::End)
        return present(CheckResult::failed(), MDAAL);
    m_periods = *check.periods;
    // The validated year is stored in the run state as text.
    m_context.run.SelectedYear = QString::number(m_periods.year);
    // The CSV name depends on both the search kind and the chosen register, and the file lives
    // among the folders' temporary files.
    announceCsv(m_context.folders.tempFile(searchCsvName(SearchKind::TaxRecords, m_periods.which)));
    return true;
}

bool TFRICREGDER::save()
{
    runSearch(loadPeriodSearch(m_context.folders, m_periods));
    MDADA->setFocus(Qt::OtherFocusReason);
    return false;
}
