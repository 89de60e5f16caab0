#pragma once

// The structure editor (reached from a hidden menu command): writes the structure file of a code
// table and imports a table from DATI_GEN/<name>.CSV.
//
// Controls: `E02250` "NOME TABELLA" (upper case; letters, digits and "_" only), `E12250`
// "TITOLO TABELLA", `E22250` "NOMI DEI CAMPI SEPARATI DA ;", `ICHIAVE` "N° DEI CAMPI  DI
// RICERCA" (one character), the grid `GRIGLIA` of ten rows "C 1" .. "C 10" with the columns
// "DIM" (`DIM1` .. `DIM10`, three digits) and "ETICHETTA CAMPO" (`ETICHETTA1` ..
// `ETICHETTA10`), buttons `BIMPORTA` ("&Importa CSV"), `BCONF`, `BABBANDONA`.

#include "masterdata/table_structure.h"
#include "ui/entry_screen.h"

#include <array>

struct AppContext;
class IntegerField;
class QLineEdit;
class QPushButton;

class TFSTRUTAB final : public EntryScreen {
    Q_OBJECT

public:
    explicit TFSTRUTAB(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    CheckResult nameLeft();
    void importCsv();
    void showForm(const StructureForm &form);
    StructureForm typedForm() const;
    void clearScreen();

    AppContext &m_context;
    QLineEdit *m_name;
    QLineEdit *m_title;
    QLineEdit *m_columnTitles;
    IntegerField *m_keyColumns;
    std::array<QLineEdit *, TableRecord::Columns> m_widths{};
    std::array<QLineEdit *, TableRecord::Columns> m_labels{};
    QPushButton *m_import;
};
