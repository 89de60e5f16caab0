#pragma once

// What the screens that write a flow share: the flow's date and number (leaving the date
// proposes the next free number of that day), the box that hands the flow to the signing
// program, the folder the flow is written into, the naming of the flow, and the check list with
// its "Tutti" and "Nessuno" buttons.

#include <QDate>
#include <Qt>
#include <QString>

#include <optional>
#include <vector>

struct AppContext;
class CheckResult;
class DateField;
class IntegerField;
class Operator;
class QCheckBox;
class QFormLayout;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QWidget;

inline const QString SignedFileReplaced =
    QStringLiteral("IL FILE E' GIA' PRESENTE NELLA CARTELLA \"FIRMATI\": VERRA' SOSTITUITO");

// DATFLU, NUMFLU, CFIRMA "Esegue Firma e Verifica " (checked) and LFLUSSO.
class FlowFields {
public:
    FlowFields(AppContext &context, QWidget *parent);

    DateField *const date;
    IntegerField *const number;
    QCheckBox *const sign;
    QLabel *const folder;

    // "Data del  Flusso", "Numero del  Flusso" and the signing box.
    void addRowsTo(QFormLayout *form) const;
    // "Il FLUSSO sarà generato nella cartella:  " and the folder.
    QLayout *makeFolderRow(QWidget *parent) const;

    // The folder, today's date and its next free number.
    void reset();
    // The check of DATFLU: a date, whose next free number NUMFLU then proposes.
    CheckResult dateLeft();

    // Names the flow of the typed date and number (RunState's CurrentFlowName and
    // SignedFlowPath; "ERRORE" until then) and tells the operator when FIRMATI already holds its
    // signed file. The field at fault when the number or the date is missing.
    std::optional<QWidget *> nameFlow(Operator &op);

    // Set by nameFlow().
    double chosenDate() const { return m_chosenDate; }
    qint32 chosenNumber() const { return m_chosenNumber; }
    bool signedFilePresent() const { return m_signedFilePresent; }

private:
    void proposeNumber(const QDate &day);

    AppContext &m_context;
    double m_chosenDate = 0;
    qint32 m_chosenNumber = 0;
    bool m_signedFilePresent = false;
};

// CELENCO: a check list in the fixed-pitch font.
QListWidget *makeFlowList(QWidget *parent);
void addCheckRow(QListWidget *list, const QString &text, Qt::CheckState state = Qt::Checked);
std::vector<int> checkedRows(const QListWidget *list);

// BTUTTI "Tutti" and BNESSUNO "Nessuno", which check and uncheck every entry of `list`.
struct AllNoneButtons {
    QPushButton *all;
    QPushButton *none;
};
AllNoneButtons makeAllNoneButtons(QListWidget *list, QWidget *parent);
