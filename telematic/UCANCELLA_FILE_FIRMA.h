#pragma once

// "Cancella i file della cartella DAFIRMARE e FIRMATI della Firma Digitale": shows the two
// signing folders; BCONF "&CONFERMA" deletes the company's files from both (CleanSignatureFolders,
// which reports the counts) and closes, BABBANDONA "&Abbandona" closes without deleting.

#include <QDialog>

struct AppContext;
class QLabel;
class QPushButton;

class TFCANCELLA_FILE_FIRMA : public QDialog {
    Q_OBJECT

public:
    explicit TFCANCELLA_FILE_FIRMA(AppContext &context, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clean();

    AppContext &m_context;
    QLabel *m_toSign;
    QLabel *m_signed;
    QPushButton *m_confirm;
    QPushButton *m_close;
};
