/*
 * FlowFields owns the date, number, signing box and folder label that the flow screens share.
 * reset() fills them in, and dateLeft() proposes a new number whenever the date changes.
 * nameFlow() checks the entries, sets the flow name and signed path in the run state and stores
 * the chosen date, number and signed-file flag, which the getters return afterwards. The list
 * helpers report checked entries as row indexes in list order, the same order in which the
 * candidate and member files hold their records.
 */
#include "telematic/flow_screen_parts.h"

#include "recordstore/command_gate.h"
#include "recordstore/config_files.h"
#include "recordstore/dates.h"
#include "recordstore/operator.h"
#include "telematic/movement_flow.h"
#include "ui/app_context.h"
#include "ui/entry_screen.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

// Every widget gets `parent`, so Qt deletes them with it; FlowFields itself only holds the
// pointers.
FlowFields::FlowFields(AppContext &context, QWidget *parent)
    : date(new DateField(parent)),
      number(new IntegerField(parent)),
      sign(new QCheckBox(QStringLiteral("Esegue Firma e Verifica "), parent)),
      folder(new QLabel(parent)),
      m_context(context)
{
    date->setObjectName(QStringLiteral("DATFLU"));
    number->setObjectName(QStringLiteral("NUMFLU"));
    sign->setObjectName(QStringLiteral("CFIRMA"));
    folder->setObjectName(QStringLiteral("LFLUSSO"));
    // Two digits match the 1 to 99 range of the tooltip.
    number->setMaxLength(2);
    number->setAlignment(Qt::AlignRight);
    number->setToolTip(QStringLiteral("indicare un valore compreso tra 1 e 99"));
    sign->setChecked(true);
}

void FlowFields::addRowsTo(QFormLayout *form) const
{
    form->addRow(QStringLiteral("Data del  Flusso"), date);
    form->addRow(QStringLiteral("Numero del  Flusso"), number);
    form->addRow(sign);
}

QLayout *FlowFields::makeFolderRow(QWidget *parent) const
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Il FLUSSO sarà generato nella cartella:  "), parent));
    row->addWidget(folder, 1);
    return row;
}

void FlowFields::reset()
{
    const QDate today = m_context.clock.today();
    // The folder is read from the configuration on each reset, so a changed setting shows the next
    // time the screen is shown.
    folder->setText(m_context.gate.ApplConfig.Text[appl::ToSignFolder]);
    date->setDate(today);
    proposeNumber(today);
}

CheckResult FlowFields::dateLeft()
{
    const auto day = date->date();
    // A missing or invalid date fails the check and leaves the proposed number as it was.
    if (!day)
        return CheckResult::failed();
    proposeNumber(*day);
    return CheckResult::ok();
}

std::optional<QWidget *> FlowFields::nameFlow(Operator &op)
{
    RunState &run = m_context.run;
    // The name and the flag are reset first, so an early return leaves no name from an earlier
    // flow. When the date is missing, chosenDate() keeps its earlier value.
    run.CurrentFlowName = QStringLiteral("ERRORE");
    m_signedFilePresent = false;
    m_chosenNumber = number->value();
    // The number is checked before the date, so with both missing the number field is returned.
    if (m_chosenNumber < 1)
        return number;
    const auto day = date->date();
    if (!day)
        return date;
    m_chosenDate = dates::fromDate(*day);
    run.CurrentFlowName = FlowName(m_context.gate.CurrentCompany.TelematicUserCode, *day, m_chosenNumber);
    run.SignedFlowPath = SignedFlowPathOf(m_context.gate.ApplConfig, run.CurrentFlowName);
    // An existing signed file is only reported and flagged here; it is not removed.
    if (QFileInfo::exists(run.SignedFlowPath)) {
        op.info(SignedFileReplaced);
        m_signedFilePresent = true;
    }
    return std::nullopt;
}

void FlowFields::proposeNumber(const QDate &day)
{
    // The next number comes from the signed folder, not from the folder the flow is written into.
    number->setValue(NextFlowNumber(m_context.gate.ApplConfig.Text[appl::SignedFolder],
                                    m_context.gate.CurrentCompany.TelematicUserCode, day));
}

QListWidget *makeFlowList(QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("CELENCO"));
    // A fixed-pitch font keeps the columns of the entries lined up.
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return list;
}

void addCheckRow(QListWidget *list, const QString &text, Qt::CheckState state)
{
    auto *item = new QListWidgetItem(text, list);
    // ItemIsEditable is left out, so the operator can check an entry but not change its text.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(state);
}

std::vector<int> checkedRows(const QListWidget *list)
{
    std::vector<int> rows;
    // The rows come out in ascending order.
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            rows.push_back(row);
    }
    return rows;
}

AllNoneButtons makeAllNoneButtons(QListWidget *list, QWidget *parent)
{
    const AllNoneButtons buttons{new QPushButton(QStringLiteral("Tutti"), parent),
                                 new QPushButton(QStringLiteral("Nessuno"), parent)};
    buttons.all->setObjectName(QStringLiteral("BTUTTI"));
    buttons.none->setObjectName(QStringLiteral("BNESSUNO"));
    const auto checkAll = [list](bool checked) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    };
    // The list is the connections' context, so they end when the list is destroyed.
    QObject::connect(buttons.all, &QPushButton::clicked, list, [checkAll] { checkAll(true); });
    QObject::connect(buttons.none, &QPushButton::clicked, list, [checkAll] { checkAll(false); });
    return buttons;
}
