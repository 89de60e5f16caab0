/*
 * Entry screen for raw-material loads and unloads, stored in the MPR file of the year of the
 * movement date. The sign field drives restyle, which switches the title, the colours and the
 * supplier's visibility. Each field's check runs when the field is left, and confirmChecks runs
 * them again in tab order before save. workRecord is the one place where the fields become a
 * MovementRecord: it starts from the padded selected record when modifying and from a cleared
 * record otherwise. A new movement clears the form and keeps the screen open, while a modification
 * stores the movement and closes the screen.
 */
#include "movements/UCARSCAMP.h"

#include "masterdata/new_code.h"
#include "masterdata/table_picker.h"
#include "movements/movement_file.h"
#include "movements/raw_materials.h"
#include "recordstore/code_table.h"
#include "recordstore/dates.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The code table where a material must be found; the lookup, the picker and the new-code insertion
// all use it.
const QString MaterialTable = u"MATPRIME"_s;

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

QColor TFCARSCAMP::loadColour()
{
    return QColor(0x00, 0x80, 0x00);
}

QColor TFCARSCAMP::unloadColour()
{
    return QColor(0xFF, 0x00, 0x00);
}

TFCARSCAMP::TFCARSCAMP(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_title(new QLabel(u"CARICO"_s, this)),
      m_sign(new UpperTextField(1, this)),
      m_dateLabel(new QLabel(u"Data carico"_s, this)),
      m_movementDate(new DateField(this)),
      m_material(new UpperTextField(21, this)),
      m_documentDate(new DateField(this)),
      m_documentNumber(new QLineEdit(this)),
      m_supplierLabel(new QLabel(u"Fornitore"_s, this)),
      m_supplier(new QLineEdit(this)),
      m_quantity(new AmountField(this)),
      m_stock(new QLabel(this)),
      m_note(new QLineEdit(this))
{
    setObjectName(u"FCARSCAMP"_s);
    m_title->setObjectName(u"LTITOLO"_s);
    m_sign->setObjectName(u"TIPMOV"_s);
    m_dateLabel->setObjectName(u"LDATMOV"_s);
    m_movementDate->setObjectName(u"DATMOV"_s);
    m_material->setObjectName(u"PRODDO"_s);
    m_documentDate->setObjectName(u"DATDOC"_s);
    m_documentNumber->setObjectName(u"NUMDOC"_s);
    m_documentNumber->setMaxLength(21);
    m_supplierLabel->setObjectName(u"LPRODAZ"_s);
    m_supplier->setObjectName(u"PRODAZ"_s);
    m_supplier->setMaxLength(100);
    m_quantity->setObjectName(u"DOUBL1"_s);
    m_stock->setObjectName(u"LMAX"_s);
    m_note->setObjectName(u"ANNOTA"_s);
    m_note->setMaxLength(200);

    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);

    // The two buttons beside the material are reached with their accelerators; in the tab
    // chain they would stand between the material and its check.
    auto *pick = new QPushButton(u"mostra la &tabella"_s, this);
    pick->setObjectName(u"BPRODDO"_s);
    pick->setFocusPolicy(Qt::NoFocus);
    auto *insert = new QPushButton(u"Inserisce &Nuovo Codice"_s, this);
    insert->setObjectName(u"BNPRODDO"_s);
    insert->setFocusPolicy(Qt::NoFocus);
    // The button actions run inside guarded, so an error raised by the picker or by the table is
    // handled there and does not escape the click slot.
    connect(pick, &QPushButton::clicked, this, [this] { guarded(this, [this] { pickMaterial(); }); });
    connect(insert, &QPushButton::clicked, this, [this] { guarded(this, [this] { insertMaterial(); }); });

    auto *form = new QFormLayout;
    form->addRow(u"Carico / Scarico ?  C/S"_s, m_sign);
    form->addRow(m_dateLabel, m_movementDate);
    auto *materialRow = new QHBoxLayout;
    materialRow->addWidget(m_material, 1);
    materialRow->addWidget(pick);
    materialRow->addWidget(insert);
    form->addRow(u"Materia Prima"_s, materialRow);
    form->addRow(u"Data documento"_s, m_documentDate);
    form->addRow(u"Numero documento"_s, m_documentNumber);
    form->addRow(m_supplierLabel, m_supplier);
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(m_quantity, 1);
    quantityRow->addWidget(m_stock);
    form->addRow(u"Quantità"_s, quantityRow);
    form->addRow(u"Nota"_s, m_note);

    QHBoxLayout *buttons = makeButtonRow();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The material and quantity checks pass true, so leaving those fields can also open the picker
    // or run the stock check.
    addField(m_sign, [this] { return signCheck(); });
    addField(m_movementDate, [this] { return movementDateCheck(); });
    addField(m_material, [this] { return materialCheck(true); });
    addField(m_documentDate, [this] { return documentDateCheck(); });
    addField(m_documentNumber, [this] { return documentNumberCheck(); });
    addField(m_supplier);
    addField(m_quantity, [this] { return quantityCheck(true); });
    addField(m_note);
    setFirstField(m_sign);

    // restyle runs with an empty sign, which gives the load style, and the stock label stays
    // hidden until an unload's stock check shows it.
    m_stock->hide();
    restyle();
}

bool TFCARSCAMP::modifying() const
{
    return m_context.run.ModifyFlag;
}

QString TFCARSCAMP::sign() const
{
    // Only the first character counts; an empty field gives an empty sign, which signCheck
    // refuses.
    return m_sign->text().left(1);
}

void TFCARSCAMP::restyle()
{
    // Any sign other than UnloadSign, the empty one included, gets the load style.
    const bool unload = sign() == UnloadSign;
    setWindowTitle(unload ? u"SCARICO MATERIA PRIMA"_s : u"CARICO MATERIA PRIMA"_s);
    m_title->setText(unload ? u"SCARICO"_s : u"CARICO"_s);
    m_dateLabel->setText(unload ? u"Data scarico"_s : u"Data carico"_s);
    const QColor colour = unload ? unloadColour() : loadColour();
    setTextColour(m_title, colour);
    setTextColour(m_dateLabel, colour);
    // On an unload the supplier is only hidden: its text stays and still goes into workRecord.
    m_supplier->setVisible(!unload);
    m_supplierLabel->setVisible(!unload);
    // On an unload the stock label keeps its last text until stockCheck updates it.
    if (!unload)
        m_stock->hide();
}

CheckResult TFCARSCAMP::signCheck()
{
    if (sign() != LoadSign && sign() != UnloadSign)
        return CheckResult::failed();
    restyle();
    return CheckResult::ok();
}

CheckResult TFCARSCAMP::movementDateCheck()
{
    const std::optional<QDate> day = m_movementDate->date();
    if (!day)
        return CheckResult::failed();
    // A document date later than the new movement date is pulled back to it, so changing the
    // movement date never leaves the pair inverted; documentDateCheck refuses the same case when
    // the document date is the one typed.
    if (const std::optional<QDate> document = m_documentDate->date(); document && *document > *day)
        m_documentDate->setDate(*day);
    return CheckResult::ok();
}

bool TFCARSCAMP::materialKnown()
{
    // The probe is a blank record with only the first text column set to the untrimmed material;
    // findByKey looks up MATPRIME with it.
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = m_material->text();
    return CodeTable(m_context.folders, MaterialTable).findByKey(probe, op()).has_value();
}

CheckResult TFCARSCAMP::materialCheck(bool leaving)
{
    if (materialKnown())
        return leaving ? stockCheck() : CheckResult::ok();
    // Even after a pick the check still fails and keeps the focus on the material, so the picked
    // name is checked again when the field is left the next time.
    if (leaving)
        pickMaterial();
    return CheckResult::failed(QString(), m_material);
}

void TFCARSCAMP::pickMaterial()
{
    const std::optional<TableRecord> row = pickTableRow(m_context, MaterialTable, this);
    // A cancelled pick empties the material field.
    m_material->setText(row ? row->Text[0].trimmed() : QString());
    m_material->setFocus(Qt::OtherFocusReason);
}

void TFCARSCAMP::insertMaterial()
{
    const QString inserted = insertNewCode(m_context, MaterialTable, this);
    // An empty result means nothing was inserted, and the typed material stays.
    if (!inserted.isEmpty())
        m_material->setText(inserted);
}

CheckResult TFCARSCAMP::documentDateCheck() const
{
    const std::optional<QDate> document = m_documentDate->date();
    if (!document)
        return CheckResult::failed();
    if (const std::optional<QDate> day = m_movementDate->date(); day && *document > *day)
        return CheckResult::failed(QString::fromUtf16(DocumentDateAfterMovement));
    return CheckResult::ok();
}

CheckResult TFCARSCAMP::documentNumberCheck() const
{
    return m_documentNumber->text().trimmed().isEmpty() ? CheckResult::failed() : CheckResult::ok();
}

CheckResult TFCARSCAMP::quantityCheck(bool withStock)
{
    // The quantity is read to 5 decimals, and only an exact zero is refused here.
    if (m_quantity->value(5) == 0)
        return CheckResult::failed(QString::fromUtf16(QuantityRequired));
    return withStock ? stockCheck() : CheckResult::ok();
}

CheckResult TFCARSCAMP::stockCheck()
{
    // The date and the material have been checked on the way here; without them there is no
    // stock to show.
    if (!m_movementDate->date() || m_material->text().trimmed().isEmpty())
        return CheckResult::ok();
    if (sign() != UnloadSign) {
        m_stock->hide();
        return CheckResult::ok();
    }
    // The stock is computed from the same record that would be saved, so it uses the movement date
    // and the material exactly as stored.
    const MovementRecord work = workRecord();
    const double stock = MaterialStock(m_context.folders, work);
    m_stock->setText(StockLabelText(stock));
    m_stock->show();
    // The quantity being over the stock gives a warning, not a failure.
    if (ExceedsStock(stock, work.Amount))
        return CheckResult::warning(QString::fromUtf16(QuantityAboveStock));
    return CheckResult::ok();
}

MovementRecord TFCARSCAMP::workRecord() const
{
    MovementRecord base;
    ClearMovement(base);
    // The padded selected record is the base, and the screen's fields are laid over it.
    if (modifying())
        base = layout::padded(m_context.run.SelectedRecord);
    MaterialMovementInput input;
    input.sign = sign();
    input.movementDate = m_movementDate->value();
    input.material = m_material->text();
    input.documentDate = m_documentDate->value();
    input.documentNumber = m_documentNumber->text();
    input.supplier = m_supplier->text();
    input.quantity = m_quantity->value(5);
    input.note = m_note->text();
    return MaterialMovementRecord(base, input);
}

bool TFCARSCAMP::runChecksInOrder()
{
    // Both the material and the quantity check pass false here, so the stock check is left to
    // confirmChecks, which runs it once against the quantity field.
    return present(signCheck(), m_sign) && present(movementDateCheck(), m_movementDate)
        && present(materialCheck(false), m_material) && present(documentDateCheck(), m_documentDate)
        && present(documentNumberCheck(), m_documentNumber) && present(quantityCheck(false), m_quantity);
}

bool TFCARSCAMP::confirmChecks()
{
    if (!runChecksInOrder() || !present(stockCheck(), m_quantity))
        return false;
    // Only a new movement is checked for a duplicate document. The warning is presented, but the
    // confirmation still returns true.
    if (!modifying()) {
        const MovementRecord work = workRecord();
        // The year of the movement date picks the MPR file that is searched, which is the same
        // file that save writes.
        const int year = dates::toDate(work.MovementDate).year();
        if (IsDuplicateDocument(ReadMovements(materialMovementsPath(m_context.folders, year)), work))
            present(CheckResult::warning(QString::fromUtf16(DocumentAlreadyStored)), m_quantity);
    }
    return true;
}

bool TFCARSCAMP::save()
{
    const MovementRecord work = workRecord();
    const QString path = materialMovementsPath(m_context.folders, dates::toDate(work.MovementDate).year());
    if (!modifying()) {
        // Returning false keeps the screen open for the next movement; clearForNextMovement leaves
        // the two date fields as they were.
        InsertMovement(path, work, nullptr, op());
        clearForNextMovement();
        return false;
    }
    const MovementRecord &selected = m_context.run.SelectedRecord;
    const QString selectedYear = m_context.run.SelectedYear;
    // A four-character SelectedYear names the selected record's MPR file directly; otherwise the
    // year comes from the record's own date. Both paths go to ModifyUnsentMovement, because a
    // changed movement date can move the record to another year's file.
    const QString selectedPath = selectedYear.size() == 4
        ? m_context.folders.yearFile(selectedYear, u"MPR"_s)
        : materialMovementsPath(m_context.folders, dates::toDate(selected.MovementDate).year());
    // When the selected movement can no longer be modified, the operator is told, and save still
    // returns true.
    if (!ModifyUnsentMovement(selectedPath, selected, path, work, op()))
        op().info(SelectedMovementChanged);
    return true;
}

void TFCARSCAMP::clearForNextMovement()
{
    // The casts give the initializer list a single element type.
    for (QLineEdit *field : {static_cast<QLineEdit *>(m_sign), m_documentNumber, m_supplier,
                             static_cast<QLineEdit *>(m_material), static_cast<QLineEdit *>(m_quantity), m_note})
        field->clear();
    m_stock->hide();
    m_sign->setFocus(Qt::OtherFocusReason);
}

void TFCARSCAMP::formShow()
{
    if (!modifying()) {
        ClearMovement(m_context.run.SelectedRecord);
        m_movementDate->setDate(m_context.clock.today());
        m_documentDate->setDate(m_context.clock.today());
        clearForNextMovement();
        return;
    }
    // A trimmed copy fills the fields, while workRecord later starts from the padded record in the
    // run state.
    const MovementRecord selected = layout::trimmed(m_context.run.SelectedRecord);
    m_sign->setText(selected.MovementSign);
    m_movementDate->setValue(selected.MovementDate);
    m_material->setText(selected.ProductCode);
    m_documentDate->setValue(selected.DocumentDate);
    m_documentNumber->setText(selected.DocumentNumber);
    m_supplier->setText(selected.Description);
    m_quantity->setValue(selected.Amount, 5);
    m_note->setText(selected.Note);
    m_stock->hide();
    restyle();
    // The checks run as soon as the movement to modify is shown, so a stored movement that no
    // longer passes is reported on opening. The material check gets false here, so no picker
    // opens. The focus returns to the sign only when every check passes.
    guarded(this, [this] {
        if (runChecksInOrder() && present(stockCheck(), m_quantity))
            m_sign->setFocus(Qt::OtherFocusReason);
    });
}
