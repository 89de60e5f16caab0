/*
 * Edits the title, validity start and product family of the register in run.SelectedRecord and
 * records the change. formShow loads the trimmed record into the fields. The exit checks require a
 * date and a family code accepted by IsValidFamilyCode. save builds the edited register and an 'M'
 * request that carries the original protocol year, number and date with the new values. It passes
 * them to ModifyRegister, closes the dialog and may open the request flow.
 */
#include "telematic/UMODPTROT_RETE.h"

#include "telematic/register_requests.h"
#include "telematic/register_screen_parts.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TFMODPROT_RETE::TFMODPROT_RETE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_title(new QLineEdit(this)),
      m_validFrom(new DateField(this)),
      m_family(new IntegerField(this)),
      m_protocolDate(new DateField(this)),
      m_protocolNumber(new QLineEdit(this)),
      m_sendAfterwards(makeSendAfterwardsBox(this))
{
    setObjectName(QStringLiteral("FMODPROT_RETE"));
    setWindowTitle(QStringLiteral("Modiifca Registro Telematico "));
    m_title->setObjectName(QStringLiteral("ANNOTA"));
    m_validFrom->setObjectName(QStringLiteral("DATMOV"));
    m_family->setObjectName(QStringLiteral("INTER1"));
    m_protocolDate->setObjectName(QStringLiteral("DATFLU"));
    m_protocolNumber->setObjectName(QStringLiteral("PROTOC"));
    // The title holds at most 200 characters, and the family code at most 4 digits.
    m_title->setMaxLength(200);
    m_family->setMaxLength(4);
    m_family->setAlignment(Qt::AlignRight);
    // The protocol date and number come from the register and cannot be edited; save copies them
    // unchanged from the selected record.
    for (QLineEdit *shown : {static_cast<QLineEdit *>(m_protocolDate), m_protocolNumber}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Titolo del Registro"), m_title);
    fields->addRow(QStringLiteral("Data inizio validità del Registro Telematico"), m_validFrom);
    fields->addRow(QStringLiteral("Codice famiglia prodotto"), m_family);
    fields->addRow(QStringLiteral("Data del rilascio del protocollo"), m_protocolDate);
    fields->addRow(QStringLiteral("N. del Protocollo"), m_protocolNumber);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_sendAfterwards);
    layout->addLayout(makeButtonRow());

    // The exit checks of the fields added below wait until a key has been pressed.
    setExitChecksWaitForKey(true);
    addField(m_title);
    // The check fails when date() yields no value, as for an empty or unreadable entry.
    addField(m_validFrom, [this] { return m_validFrom->date() ? CheckResult::ok() : CheckResult::failed(); });
    addField(m_family, [this] {
        return IsValidFamilyCode(m_family->value()) ? CheckResult::ok() : CheckResult::failed(InvalidFamilyMessage);
    });
    placeAfterConfirm({m_sendAfterwards});
}

void TFMODPROT_RETE::formShow()
{
    const MovementRecord r = layout::trimmed(m_context.run.SelectedRecord);
    m_title->setText(r.Note);
    m_validFrom->setValue(r.MovementDate);
    // The family code is kept in the record's MeterStart field.
    m_family->setValue(r.MeterStart);
    m_protocolDate->setValue(r.FlowDate);
    m_protocolNumber->setText(r.ProtocolNumber);
    m_title->setFocus(Qt::OtherFocusReason);
}

bool TFMODPROT_RETE::save()
{
    const MovementRecord selected = layout::trimmed(m_context.run.SelectedRecord);
    // edited keeps every other field of the selected register; only Note, MovementDate and
    // MeterStart take the typed values.
    MovementRecord edited = selected;
    edited.Note = m_title->text();
    edited.MovementDate = m_validFrom->value();
    edited.MeterStart = m_family->value();

    // The protocol fields come from the selected record and identify the register as it was, while
    // note, date and family carry the new values.
    MovementRecord request = NewRegisterRequest(u'M');
    request.ProtocolYear = selected.ProtocolYear;
    request.ProtocolNumber = selected.ProtocolNumber;
    request.FlowDate = selected.FlowDate;
    request.Note = edited.Note;
    request.MovementDate = edited.MovementDate;
    request.MeterStart = edited.MeterStart;
    ModifyRegister(m_context.folders, selected, edited, request, m_context.op);
    // The dialog is closed before the opener runs, as in the close and cancel screen.
    accept();
    if (m_sendAfterwards->isChecked() && m_openRequestFlow)
        m_openRequestFlow();
    return false; // already closed
}
