/*
 * Prints the register of one raw material over a date range, or only sheet headings, on top of
 * SheetRegisterScreen, which supplies the dates, the sheet fields, the modes and the layout. This
 * screen adds a material-code field with a picker button. confirmChecks validates the range and,
 * outside headings mode, the material code. save writes the office text to the protocol file,
 * loads the material's movements unless only headings print, previews the register and then resets
 * the form for the next material.
 */
#include "reports/USTAREGCARSCAMP.h"

#include "masterdata/table_picker.h"
#include "reports/material_register_book.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"
#include "ui/report_preview.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = u"Registro delle Materie Prime"_s;

} // namespace

TFSTAREGCARSCAMP::TFSTAREGCARSCAMP(AppContext &context, QWidget *parent)
    : SheetRegisterScreen(context, Caption, u"Estremi del protocollo della Dogana"_s, true, parent),
      PRODDO(new UpperTextField(MaterialCodeWidth, this))
{
    setObjectName(u"FSTAREGCARSCAMP"_s);
    PRODDO->setObjectName(u"PRODDO"_s);
    auto *pick = new QPushButton(u"..."_s, this);
    pick->setObjectName(u"BPRODDO"_s);
    pick->setToolTip(u"mostra la tabella"_s);
    // With no focus policy the picker button stays out of the tab order, so Tab moves from the
    // code straight to the dates.
    pick->setFocusPolicy(Qt::NoFocus);
    connect(pick, &QPushButton::clicked, this, [this] { guarded(this, [this] { pickMaterial(); }); });

    auto *materialRow = new QHBoxLayout;
    materialRow->addWidget(PRODDO, 1);
    materialRow->addWidget(pick);

    addField(PRODDO);
    addSheetFields();
    buildLayout(materialRow, u"Materia Prima"_s);
    connect(m_modes, &QButtonGroup::idClicked, this, [this] {
        applyModeVisibility();
        MDADA->setFocus(Qt::OtherFocusReason);
    });
}

void TFSTAREGCARSCAMP::pickMaterial()
{
    const std::optional<TableRecord> row = pickTableRow(m_context, u"MATPRIME"_s, this);
    // The chosen row's first text column, trimmed, is taken as the material code; a cancelled pick
    // leaves the field as it was.
    if (row)
        PRODDO->setText(row->Text[0].trimmed());
    PRODDO->setFocus(Qt::OtherFocusReason);
}

void TFSTAREGCARSCAMP::formShow()
{
    QString office;
    // If reading the office text fails, Memo1 falls back to the company's bare customs office
    // code, trimmed.
    if (!guarded(this, [&] {
            office = materialRegisterOfficeText(m_context.folders, m_context.gate.CurrentCompany.CustomsOfficeCode);
        }))
        office = m_context.gate.CurrentCompany.CustomsOfficeCode.trimmed();
    Memo1->setPlainText(office);
    resetForOpening(Caption);
    present(rangeCheck(), MDADA);
    PRODDO->clear();
    applyModeVisibility();
    PRODDO->setFocus(Qt::OtherFocusReason);
}

bool TFSTAREGCARSCAMP::confirmChecks()
{
    if (!present(rangeCheck(), MDAAL))
        return false;
    // In headings mode the material is not checked and ChosenMaterial keeps its earlier value.
    if (mode() == RegisterMode::HeadingsOnly)
        return readSheetNumbers();
    PageCounter = pageCounterFromText(IDAPAG->text());
    SheetCount = 1;
    // The code is padded with spaces or cut to MaterialCodeWidth; with a width of 6, "MALT"
    // becomes "MALT" followed by two spaces.
    ChosenMaterial = PRODDO->text().leftJustified(MaterialCodeWidth, u' ', true);
    if (!isKnownMaterial(m_context.folders, PRODDO->text(), op()))
        return present(CheckResult::failed(), PRODDO);
    return true;
}

bool TFSTAREGCARSCAMP::save()
{
    // The office text is written before every print, whether or not it changed.
    writeMaterialProtocol(m_context.folders, Memo1->toPlainText());
    const MaterialSheet printed = sheet();
    MaterialRegisterBook book;
    if (printed.mode != RegisterMode::HeadingsOnly)
        book = loadMaterialRegister(m_context.folders, ChosenMaterial, printed.range);
    showReportPreview(this, windowTitle(), MaterialRegisterOrientation,
                      [printed, book](ReportCanvas &canvas) { drawMaterialRegister(canvas, printed, book); });
    // After the preview the range is checked again and the material is cleared, ready for the next
    // one.
    present(rangeCheck(), MDADA);
    PRODDO->clear();
    applyModeVisibility();
    PRODDO->setFocus(Qt::OtherFocusReason);
    return false;
}
