#pragma once

// A memo of the entry screens: text shown wrapped on several lines, at most `maxLength`
// characters, on one logical line (Enter moves to the next field, a pasted line break becomes
// a blank), Tab leaves it.

#include <QPlainTextEdit>

class MemoField : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit MemoField(int maxLength, QWidget *parent = nullptr);

    int maxLength() const { return m_maxLength; }
    QString text() const { return toPlainText(); }
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void keepWithinLength();

    int m_maxLength;
};
