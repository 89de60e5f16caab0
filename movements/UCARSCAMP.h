#pragma once

// Raw-material loads ("CARICO") and unloads ("SCARICO"): one MovementRecord per movement in the
// MPR file of the movement's year. On an unload the screen shows the stock of the material on
// the movement date ("MAX= ...") and warns when the quantity exceeds it; the movement can still
// be confirmed. New movements follow one another without closing the screen, keeping the
// dates; with the run state's ModifyFlag the screen modifies the movement chosen in the
// raw-material selection and closes.
//
// Controls, in tab order: TIPMOV ("Carico / Scarico ?  C/S"), DATMOV ("Data carico" /
// "Data scarico"), PRODDO ("Materia Prima", with BPRODDO, the list of MATPRIME, and BNPRODDO,
// a new raw material), DATDOC ("Data documento"), NUMDOC ("Numero documento"), PRODAZ
// ("Fornitore", loads only), DOUBL1 ("Quantità", with the stock label LMAX), ANNOTA ("Nota"),
// BCONF; BABBANDONA. LTITOLO shows "CARICO" in green or "SCARICO" in red.

#include "movements/movement_record.h"
#include "ui/entry_screen.h"

#include <QColor>
#include <QString>

struct AppContext;
class AmountField;
class DateField;
class QLabel;
class QLineEdit;
class UpperTextField;

class TFCARSCAMP final : public EntryScreen {
    Q_OBJECT

public:
    explicit TFCARSCAMP(AppContext &context, QWidget *parent = nullptr);

    // The colours of the two styles.
    static QColor loadColour();
    static QColor unloadColour();

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    bool modifying() const;
    QString sign() const;
    void restyle();
    void clearForNextMovement();

    CheckResult signCheck();
    CheckResult movementDateCheck();
    // Leaving the field opens the list of raw materials when the name is unknown; at the
    // confirmation it only sends the operator back. A known material runs the stock check.
    CheckResult materialCheck(bool leaving);
    CheckResult documentDateCheck() const;
    CheckResult documentNumberCheck() const;
    CheckResult quantityCheck(bool withStock);
    // Shows the stock on the movement date for an unload, warning when the quantity exceeds it.
    CheckResult stockCheck();
    bool materialKnown();
    void pickMaterial();
    void insertMaterial();
    // The checks in tab order as the confirmation runs them, each presented; the first failure
    // stops them and keeps the focus on its field.
    bool runChecksInOrder();

    MovementRecord workRecord() const;

    AppContext &m_context;
    QLabel *m_title;
    UpperTextField *m_sign;
    QLabel *m_dateLabel;
    DateField *m_movementDate;
    UpperTextField *m_material;
    DateField *m_documentDate;
    QLineEdit *m_documentNumber;
    QLabel *m_supplierLabel;
    QLineEdit *m_supplier;
    AmountField *m_quantity;
    QLabel *m_stock;
    QLineEdit *m_note;
};

inline constexpr char16_t DocumentDateAfterMovement[] =
    u"ATTENZIONE LA DATA DEL DOCUMENTO E' SUCCESSIVA A QUELLA DEL MOVIMENTO";
inline constexpr char16_t QuantityRequired[] = u"quantità obbligatoria";
inline constexpr char16_t QuantityAboveStock[] = u"Quantità superiore alla giacenza ";
inline constexpr char16_t DocumentAlreadyStored[] = u"ATTENZIONE DOCUMENTO GIA` IN MEMORIA !";
