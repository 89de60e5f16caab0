#pragma once

// The company profile: the only record of DATI_GEN/UTENTE.001, 608 bytes.

#include "recordstore/record_layout.h"

struct CompanyRecord {
    static constexpr int Size = 608;

    qint32 Reserved0 = 0;
    QString ExciseCode;          // string[18] "Codice d'Accisa"
    QString Reserved23;          // string[18]
    QString CompanyName;         // string[100] "Denominazione"
    QString PasswordPageAddress; // string[100] first 100 characters of the password-change page
    QString VatNumber;           // string[11] "Partita I.V.A."
    QString TaxCode;             // string[16] "Codice Fiscale"
    QString Address;             // string[65] "Indirizzo"
    QString TelematicUserName;   // string[65] "Nome utente"
    QString StreetNumber;        // string[11] "Numero civico"
    QString Reserved417;         // string[11]
    QString PostCode;            // string[10] "C.A.P."
    QString PasswordChangeDate;  // string[10] DD/MM/YYYY
    QString City;                // string[50] "Città"
    QString TelematicPassword;   // string[50] stored protected (see secret_box.h)
    QString TelematicUserCode;   // string[4] prefix of the flow file names
    QString CustomsOfficeCode;   // string[8] key of table TA03
    QString Reserved567;         // string[8]
    QString CustomsSectionCode;  // string[6] "Sezione Dogana"
    QString PasswordPageAddress2; // string[17] characters 101-117 of the address
    QString MeterType;           // string[1] "C" litre counter, "E" energy meter
    QString LitreRounding;       // string[1] "A" / "D" with an energy meter, blank otherwise

    template <class Self, class V>
    static void visitFields(Self &r, V &v)
    {
        v.int32({"Reserved0"}, 0, r.Reserved0);
        v.text({"ExciseCode"}, 4, 18, r.ExciseCode);
        v.text({"Reserved23"}, 23, 18, r.Reserved23);
        v.text({"CompanyName"}, 42, 100, r.CompanyName);
        v.text({"PasswordPageAddress"}, 143, 100, r.PasswordPageAddress);
        v.text({"VatNumber"}, 244, 11, r.VatNumber);
        v.text({"TaxCode"}, 256, 16, r.TaxCode);
        v.text({"Address"}, 273, 65, r.Address);
        v.text({"TelematicUserName"}, 339, 65, r.TelematicUserName);
        v.text({"StreetNumber"}, 405, 11, r.StreetNumber);
        v.text({"Reserved417"}, 417, 11, r.Reserved417);
        v.text({"PostCode"}, 429, 10, r.PostCode);
        v.text({"PasswordChangeDate"}, 440, 10, r.PasswordChangeDate);
        v.text({"City"}, 451, 50, r.City);
        v.text({"TelematicPassword"}, 502, 50, r.TelematicPassword);
        v.text({"TelematicUserCode"}, 553, 4, r.TelematicUserCode);
        v.text({"CustomsOfficeCode"}, 558, 8, r.CustomsOfficeCode);
        v.text({"Reserved567"}, 567, 8, r.Reserved567);
        v.text({"CustomsSectionCode"}, 576, 6, r.CustomsSectionCode);
        v.text({"PasswordPageAddress2"}, 583, 17, r.PasswordPageAddress2);
        v.text({"MeterType"}, 601, 1, r.MeterType);
        v.text({"LitreRounding"}, 603, 1, r.LitreRounding);
    }

    static CompanyRecord blank() { return layout::blank<CompanyRecord>(); }

    static bool isSecretField(const layout::FieldName &name)
    {
        return std::string_view(name.base) == "TelematicPassword";
    }
};
