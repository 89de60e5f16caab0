/*
 * Collects a request for a new telematic register: validity date, product family code and title.
 * formShow fills in today's date and fixed defaults for family and title. The exit checks require
 * a parseable date and a family code that IsValidFamilyCode accepts. save builds an 'R' record
 * with NewRegisterRequest and appends it. It then closes the dialog and, when CINVIA is checked
 * and an opener was set, opens the request-flow screen.
 */
#include "telematic/URICRETE.h"

#include "telematic/register_requests.h"
#include "telematic/register_screen_parts.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TFRICRETE::TFRICRETE(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_validFrom(new DateField(this)),
      m_family(new IntegerField(this)),
      m_title(new QLineEdit(this)),
      m_sendAfterwards(makeSendAfterwardsBox(this))
{
    setObjectName(QStringLiteral("FRICRETE"));
    setWindowTitle(QStringLiteral("Richiesta rilascio Registro Telematico"));
    m_validFrom->setObjectName(QStringLiteral("DATMOV"));
    m_family->setObjectName(QStringLiteral("INTER1"));
    m_title->setObjectName(QStringLiteral("ANNOTA"));
    m_family->setMaxLength(4);
    m_family->setAlignment(Qt::AlignRight);
    m_title->setMaxLength(200);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Data inizio validità del Registro Telematico"), m_validFrom);
    fields->addRow(QStringLiteral("Codice famiglia prodotto"), m_family);
    fields->addRow(QStringLiteral("Titolo del Registro"), m_title);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_sendAfterwards);
    layout->addLayout(makeButtonRow());

    setExitChecksWaitForKey(true);
    addField(m_validFrom, [this] { return m_validFrom->date() ? CheckResult::ok() : CheckResult::failed(); });
    addField(m_family, [this] {
        return IsValidFamilyCode(m_family->value()) ? CheckResult::ok() : CheckResult::failed(InvalidFamilyMessage);
    });
    addField(m_title);
    // Puts the CINVIA box after the confirm button in tab order.
    placeAfterConfirm({m_sendAfterwards});
}

void TFRICRETE::formShow()
{
    m_validFrom->setDate(m_context.clock.today());
    // These are defaults only; the operator may overwrite both.
    m_family->setText(QStringLiteral("518"));
    m_title->setText(QStringLiteral("MOSTO di BIRRA"));
    m_validFrom->setFocus(Qt::OtherFocusReason);
}

bool TFRICRETE::save()
{
    MovementRecord request = NewRegisterRequest(u'R');
    request.Note = m_title->text();
    request.MovementDate = m_validFrom->value();
    request.MeterStart = m_family->value();
    AppendRegisterRequest(m_context.folders, request, m_context.op);
    // The dialog is closed before the opener runs, so it is already gone when the request-flow
    // screen opens.
    accept();
    if (m_sendAfterwards->isChecked() && m_openRequestFlow)
        m_openRequestFlow();
    return false; // already closed
}
