#pragma once

// The about box: the program's title, the maker, a support mail link, a link to the maker's
// site and the date of the installed version. A click outside the links or Esc closes it.

#include <QDialog>

struct AppContext;
class QLabel;

class TFINFO : public QDialog {
    Q_OBJECT

public:
    explicit TFINFO(AppContext &context, QWidget *parent = nullptr);

    // Shown at the bottom: "ultimo aggiornamento: DD/MM/YYYY" once the box has been shown.
    QString lastUpdateLabel() const;

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void openLink(const QString &link);

    AppContext &m_context;
    QLabel *m_lastUpdate = nullptr;
};
