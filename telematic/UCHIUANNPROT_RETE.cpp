/*
 * Shows the register held in run.SelectedRecord read-only and, on confirm, appends a close or
 * cancel request built from it. formShow fills the heading and fields from a trimmed copy of
 * SelectedRecord and marks a key as pressed, so the screen can be confirmed at once. save copies
 * the protocol year and number, flow date, note, movement date and meter start into a new request
 * of kind 'A' or 'F', appends it, closes the dialog and then calls the request-flow opener if one
 * is set and the box is checked. run.ScreenMode decides both the caption and the request kind.
 */
#include "telematic/UCHIUANNPROT_RETE.h"

#include "recordstore/dates.h"
#include "telematic/register_requests.h"
#include "telematic/register_screen_parts.h"
#include "ui/app_context.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Only 'A' selects the cancel caption; any other mode, 'F' included, gets the closing caption,
// which matches the request kind save chooses.
QString captionFor(QChar mode)
{
    return mode == u'A' ? QStringLiteral("   Annulla Registro Telematico  ")
                        : QStringLiteral("Chiusura del Registro Telematico");
}

} // namespace

TFCHIUANNPROT_RETE::TFCHIUANNPROT_RETE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_heading(new QLabel(this)),
      m_validFrom(new QLineEdit(this)),
      m_family(new QLineEdit(this)),
      m_title(new QLineEdit(this)),
      m_protocolDate(new QLineEdit(this)),
      m_protocolNumber(new QLineEdit(this)),
      m_sendAfterwards(makeSendAfterwardsBox(this))
{
    setObjectName(QStringLiteral("FCHIUANNPROT_RETE"));
    m_validFrom->setObjectName(QStringLiteral("DATMOV"));
    m_family->setObjectName(QStringLiteral("INTER1"));
    m_title->setObjectName(QStringLiteral("ANNOTA"));
    m_protocolDate->setObjectName(QStringLiteral("DATFLU"));
    m_protocolNumber->setObjectName(QStringLiteral("PROTOC"));
    // Every value comes from the selected register and is only shown; none of these fields can
    // take focus.
    for (QLineEdit *shown : {m_validFrom, m_family, m_title, m_protocolDate, m_protocolNumber}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Data inizio validità del Registro Telematico"), m_validFrom);
    fields->addRow(QStringLiteral("Codice famiglia prodotto"), m_family);
    fields->addRow(QStringLiteral("Titolo del Registro"), m_title);
    fields->addRow(QStringLiteral("Data del rilascio del protocollo"), m_protocolDate);
    fields->addRow(QStringLiteral("N. del Protocollo"), m_protocolNumber);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addLayout(fields);
    layout->addWidget(m_sendAfterwards);
    layout->addLayout(makeButtonRow());
    placeAfterConfirm({m_sendAfterwards});
}

void TFCHIUANNPROT_RETE::formShow()
{
    // Nothing to type: the request is ready to confirm as it opens.
    markKeyPressed();
    const QString caption = captionFor(m_context.run.ScreenMode);
    setWindowTitle(caption);
    m_heading->setText(caption);
    const MovementRecord r = layout::trimmed(m_context.run.SelectedRecord);
    m_validFrom->setText(dates::format(r.MovementDate));
    // The product family code is kept in the record's MeterStart field, the same field save copies
    // into the request.
    m_family->setText(QString::number(r.MeterStart));
    m_title->setText(r.Note);
    m_protocolDate->setText(dates::format(r.FlowDate));
    m_protocolNumber->setText(r.ProtocolNumber);
    m_sendAfterwards->setFocus(Qt::OtherFocusReason);
}

bool TFCHIUANNPROT_RETE::save()
{
    const MovementRecord selected = layout::trimmed(m_context.run.SelectedRecord);
    // Any ScreenMode other than 'A' becomes an 'F' request, as captionFor does for the title.
    MovementRecord request = NewRegisterRequest(m_context.run.ScreenMode == u'A' ? u'A' : u'F');
    request.ProtocolYear = selected.ProtocolYear;
    request.ProtocolNumber = selected.ProtocolNumber;
    request.FlowDate = selected.FlowDate;
    request.Note = selected.Note;
    request.MovementDate = selected.MovementDate;
    request.MeterStart = selected.MeterStart;
    // Only the request is appended; SelectedRecord itself is not rewritten here.
    AppendRegisterRequest(m_context.folders, request, m_context.op);
    // The dialog is closed before the opener runs, so the request-flow screen opens after this one
    // is gone.
    accept();
    if (m_sendAfterwards->isChecked() && m_openRequestFlow)
        m_openRequestFlow();
    return false; // already closed
}
