#pragma once

// A customs product code typed in the CPA-NC-Taric-Cadd mask ("cccc-00000000-cc-cccc").

#include <QLineEdit>

class ProductCodeField : public QLineEdit {
    Q_OBJECT

public:
    explicit ProductCodeField(QWidget *parent = nullptr);

    // The code as stored: every position of the mask, a position not typed being a blank.
    QString code() const;
    void setCode(const QString &code);
};
