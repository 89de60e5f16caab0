#pragma once

// "Crea il flusso - Firma - Invia nell'Ambiente Telematico della Dogana": the unsent
// productions, washings and records E and R of a year, a flow date and number, and the flow file
// written into the DAFIRMARE folder for signing.
//
// Controls in tab order: LANNO (year, 2008 to 2060; leaving it lists the year again), CELENCO
// (check list, entry i = record i of FLUSSATI.DAT), DATFLU (flow date; leaving it proposes the
// next flow number of that day), NUMFLU (flow number), CFIRMA "Esegue Firma e Verifica "
// (checked: sign and transmit after writing; unchecked: the records are stamped as sent at
// once), BCONF (reaching it checks and names the flow, clicking it writes it), BTUTTI,
// BNESSUNO, BABBANDONA; LFLUSSO shows the DAFIRMARE folder.

#include "telematic/flow_screen_parts.h"
#include "ui/entry_screen.h"

#include <functional>
#include <vector>

struct AppContext;
struct MovementRecord;
class IntegerField;
class QListWidget;

class TFCREAFIRMAINVIAREGISTRO : public EntryScreen {
    Q_OBJECT

public:
    explicit TFCREAFIRMAINVIAREGISTRO(AppContext &context, QWidget *parent = nullptr);

    // Opens the transmission screen modally once the flow is written and the signing program
    // started. Without one the screen closes after starting the signing program.
    void setTransmissionOpener(std::function<void()> opener) { m_openTransmission = std::move(opener); }

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    CheckResult yearLeft();
    void fillList(const QString &year);
    // Whether the flow of these records may be written: the place for every check that must
    // stop a flow before anything is deleted, stamped or written. Tells the operator why not;
    // breaks in the year's meter readings are shown as a warning the operator may pass.
    bool flowMayBeWritten(const std::vector<MovementRecord> &records);
    void handOverForSigning();

    AppContext &m_context;
    IntegerField *m_year;
    QListWidget *m_list;
    FlowFields m_flow; // named when BCONF is reached
    std::function<void()> m_openTransmission;
};
