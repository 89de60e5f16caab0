/*
 * Implements the structure editor, which edits one code table's title, column titles, number of
 * key columns and, for each column, a width and a label. Leaving a valid name loads that table's
 * stored structure into the form, or blanks the form when there is none. Confirming writes the
 * typed form as a structure record and clears the screen for the next table. The import button
 * reads the named table from CSV. typedForm and showForm move data between the widgets and a
 * StructureForm, and the table name lives outside showForm.
 */
#include "masterdata/USTRUTAB.h"

#include "masterdata/csv_import.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Table names become file names: upper case, and only what isValidTableName allows.
class TableNameValidator final : public QValidator {
public:
    using QValidator::QValidator;

    // Upper-cases the input in place as it is typed. Any text that isValidTableName rejects blocks
    // the keystroke, except the empty text, so the field can still be cleared.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return input.isEmpty() || isValidTableName(input) ? Acceptable : Invalid;
    }
};

} // namespace

TFSTRUTAB::TFSTRUTAB(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_name(new QLineEdit(this)),
      m_title(new QLineEdit(this)),
      m_columnTitles(new QLineEdit(this)),
      m_keyColumns(new IntegerField(this)),
      m_import(new QPushButton(QStringLiteral("&Importa CSV"), this))
{
    setObjectName(QStringLiteral("FSTRUTAB"));
    setWindowTitle(QStringLiteral("STRUTTURA DELLE TABELLE"));
    m_name->setObjectName(QStringLiteral("E02250"));
    m_name->setMaxLength(TableRecord::TextWidth);
    m_name->setValidator(new TableNameValidator(m_name));
    m_title->setObjectName(QStringLiteral("E12250"));
    m_title->setMaxLength(TableRecord::TextWidth);
    m_columnTitles->setObjectName(QStringLiteral("E22250"));
    m_columnTitles->setMaxLength(TableRecord::TextWidth);
    m_keyColumns->setObjectName(QStringLiteral("ICHIAVE"));
    // The number of key columns is a single character.
    m_keyColumns->setMaxLength(1);
    m_keyColumns->setFixedWidth(m_keyColumns->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
    m_import->setObjectName(QStringLiteral("BIMPORTA"));
    m_import->setAutoDefault(false);
    connect(m_import, &QPushButton::clicked, this, &TFSTRUTAB::importCsv);

    // The name is checked only when it is left, so confirmChecks checks it again.
    addField(m_name, [this] { return nameLeft(); }, CheckWhen::LeavingOnly);
    addField(m_title);
    addField(m_columnTitles);
    addField(m_keyColumns);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("DIM"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("ETICHETTA CAMPO"), this), 0, 2);
    // Builds one row per table column, labelled from "C 1" upward, and keeps the edits in m_widths
    // and m_labels by column index for showForm and typedForm.
    for (int i = 0; i < TableRecord::Columns; ++i) {
        auto *width = new QLineEdit(this);
        width->setObjectName(u"DIM" + QString::number(i + 1));
        // The mask allows up to three digits, with "_" as the blank.
        width->setInputMask(QStringLiteral("000;_"));
        width->setFixedWidth(width->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        auto *label = new QLineEdit(this);
        label->setObjectName(u"ETICHETTA" + QString::number(i + 1));
        label->setMaxLength(TableRecord::TextWidth);
        m_widths[i] = width;
        m_labels[i] = label;
        addField(width);
        addField(label);
        grid->addWidget(new QLabel(u"C " + QString::number(i + 1), this), i + 1, 0);
        grid->addWidget(width, i + 1, 1);
        grid->addWidget(label, i + 1, 2);
    }
    // Only the label column takes extra width.
    grid->setColumnStretch(2, 1);
    auto *gridBox = new QGroupBox(this);
    gridBox->setObjectName(QStringLiteral("GRIGLIA"));
    gridBox->setLayout(grid);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("NOME TABELLA"), m_name);
    form->addRow(QStringLiteral("TITOLO TABELLA"), m_title);
    form->addRow(QStringLiteral("NOMI DEI CAMPI SEPARATI DA ;"), m_columnTitles);
    form->addRow(QStringLiteral("N° DEI CAMPI  DI RICERCA"), m_keyColumns);

    QHBoxLayout *buttons = makeButtonRow({m_import});

    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(gridBox);
    main->addLayout(buttons);
    resize(720, sizeHint().height());
}

void TFSTRUTAB::formShow()
{
    // Every showing starts from an empty screen.
    clearScreen();
}

void TFSTRUTAB::clearScreen()
{
    m_name->clear();
    // showForm never touches the name, so the name is cleared on its own line above.
    showForm(StructureForm{});
    m_name->setFocus(Qt::OtherFocusReason);
}

void TFSTRUTAB::showForm(const StructureForm &form)
{
    m_title->setText(form.title);
    m_columnTitles->setText(form.columnTitles);
    m_keyColumns->setText(form.keyColumns);
    for (int i = 0; i < TableRecord::Columns; ++i) {
        m_widths[i]->setText(form.widths[i]);
        m_labels[i]->setText(form.labels[i]);
    }
}

StructureForm TFSTRUTAB::typedForm() const
{
    StructureForm form;
    form.name = m_name->text();
    form.title = m_title->text();
    form.columnTitles = m_columnTitles->text();
    form.keyColumns = m_keyColumns->text();
    for (int i = 0; i < TableRecord::Columns; ++i) {
        form.widths[i] = m_widths[i]->text();
        form.labels[i] = m_labels[i]->text();
    }
    return form;
}

CheckResult TFSTRUTAB::nameLeft()
{
    if (!isValidTableName(m_name->text()))
        return CheckResult::failed();
    const auto structure = loadTableStructure(m_context.folders, m_name->text());
    // A name with no structure file blanks the other fields, replacing whatever was typed in them.
    showForm(structure ? structureForm(*structure) : StructureForm{});
    return CheckResult::ok();
}

bool TFSTRUTAB::confirmChecks()
{
    // Catches a name that was never left, since its check runs only on leaving.
    if (!isValidTableName(m_name->text()))
        return present(CheckResult::failed(), m_name);
    return EntryScreen::confirmChecks();
}

bool TFSTRUTAB::save()
{
    saveTableStructure(m_context.folders, structureRecord(typedForm()));
    clearScreen();
    // Returns false, so the screen stays open, cleared, for the next table.
    return false;
}

void TFSTRUTAB::importCsv()
{
    // An invalid name starts no import and sends the operator back to the name.
    if (!isValidTableName(m_name->text())) {
        m_name->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The screen is cleared only when guarded reports that the import ran through. A failure
    // leaves the typed form in place.
    if (guarded(this, [this] { csv_import::importTable(m_context.folders, m_name->text(), m_context.op); }))
        clearScreen();
}
