/*
 * Lets the operator enter the protocol date and number issued for the register held in run state
 * SelectedRecord, with its validity date, family code and title shown read-only. formShow copies
 * the trimmed record into m_register and fills the fields from it. Leaving the protocol date
 * writes FlowDate and ProtocolYear into that copy. save adds the typed number and passes the whole
 * copy to RecordRegisterProtocol, so it writes what formShow loaded plus the operator's edits.
 */
#include "telematic/UPROT_RETE.h"

#include "recordstore/dates.h"
#include "telematic/register_requests.h"
#include "telematic/register_screen_parts.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>

TFPROT_RETE::TFPROT_RETE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_protocolDate(new DateField(this)),
      m_protocolNumber(new QLineEdit(this)),
      m_validFrom(new DateField(this)),
      m_family(new QLineEdit(this)),
      m_title(new QLineEdit(this))
{
    setObjectName(QStringLiteral("FPROT_RETE"));
    setWindowTitle(QStringLiteral("Protocollo rilasciato per il Registro Telematico"));
    m_protocolDate->setObjectName(QStringLiteral("DATFLU"));
    m_protocolNumber->setObjectName(QStringLiteral("PROTOC"));
    m_validFrom->setObjectName(QStringLiteral("DATMOV"));
    m_family->setObjectName(QStringLiteral("INTER1"));
    m_title->setObjectName(QStringLiteral("ANNOTA"));
    m_protocolNumber->setMaxLength(10);
    m_protocolNumber->setToolTip(ProtocolNumberHint);
    // The cast gives the list one element type. With no focus, the three display fields drop out
    // of the tab order, leaving only the two fields registered below.
    for (QLineEdit *shown : {static_cast<QLineEdit *>(m_validFrom), m_family, m_title}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Data inizio validità del Registro Telematico"), m_validFrom);
    fields->addRow(QStringLiteral("Codice famiglia prodotto"), m_family);
    fields->addRow(QStringLiteral("Titolo del Registro"), m_title);
    fields->addRow(QStringLiteral("Data del rilascio del protocollo"), m_protocolDate);
    fields->addRow(QStringLiteral("N. del Protocollo"), m_protocolNumber);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(makeButtonRow());

    setExitChecksWaitForKey(true);
    // Only the protocol date has an exit check; the number is taken as typed when save runs.
    addField(m_protocolDate, [this] { return protocolDateLeft(); });
    addField(m_protocolNumber);
}

void TFPROT_RETE::formShow()
{
    m_register = layout::trimmed(m_context.run.SelectedRecord);
    m_validFrom->setValue(m_register.MovementDate);
    m_family->setText(QString::number(m_register.MeterStart));
    m_title->setText(m_register.Note);
    const double shown = ProtocolDateToShow(m_register, dates::fromDate(m_context.clock.today()));
    m_protocolDate->setValue(shown);
    // Storing the shown date at once means a save made without leaving the date field still
    // carries it.
    m_register.FlowDate = shown;
    m_protocolNumber->setText(m_register.ProtocolNumber);
    m_protocolDate->setFocus(Qt::OtherFocusReason);
}

CheckResult TFPROT_RETE::protocolDateLeft()
{
    const auto date = m_protocolDate->date();
    if (!date)
        return CheckResult::failed();
    m_register.FlowDate = dates::fromDate(*date);
    // ProtocolYear is the four characters from index 6 of the field text, which is the year when
    // the text reads dd/mm/yyyy.
    m_register.ProtocolYear = m_protocolDate->text().mid(6, 4);
    return CheckResult::ok();
}

bool TFPROT_RETE::save()
{
    m_register.ProtocolNumber = m_protocolNumber->text();
    // A failed record only informs the operator; save returns true either way, so the screen
    // closes.
    if (!RecordRegisterProtocol(m_context.folders, m_register, m_context.op))
        m_context.op.info(QStringLiteral("IL REGISTRO NON E' PIU' PRESENTE: PROTOCOLLO NON REGISTRATO"));
    return true;
}
