#pragma once

// Records a change of the customs telematic password (made first on the customs agency's site):
// shows how long the stored password has left, stores the new password (protected) with the
// date of the change and the address of the agency's password-change page. Every other field of
// the profile is kept. The command gate is not run again: CurrentCompany keeps the old password
// until the next gated command.
//
// Controls: `DENOM2` the password-change page address (up to 117), `INDIR2` user name and
// `OLDCITTA2` stored password (read-only), `OLDC_A_P2` date of the last change (read-only), the
// notices `LTEMPO`, `LQUASI`, `LSCADUTA`, `BWEB` (opens the address in the browser), `CITTA2`
// the new password (up to 20, masked), `C_A_P2` "Registrata in data" (today at opening).

#include "recordstore/company_record.h"
#include "ui/entry_screen.h"

struct AppContext;
class DateField;
class QLabel;
class QLineEdit;
class QPushButton;

class TFCAMBIAPSW final : public EntryScreen {
    Q_OBJECT

public:
    explicit TFCAMBIAPSW(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    void openAddress();

    AppContext &m_context;
    QLineEdit *m_address;
    QLineEdit *m_userName;
    QLineEdit *m_oldPassword;
    QLineEdit *m_oldDate;
    QLabel *m_inTime;
    QLabel *m_nearing;
    QLabel *m_expired;
    QPushButton *m_web;
    QLineEdit *m_newPassword;
    DateField *m_changeDate;
    CompanyRecord m_loaded;
    CompanyRecord m_edited;
};
