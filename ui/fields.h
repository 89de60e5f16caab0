#pragma once

// The entry fields every screen shares. Each keeps the operator's keys within what its value
// can hold, so a screen reads a value without parsing text by hand.

#include <QDate>
#include <QLineEdit>
#include <QTime>

#include <optional>

// A date typed as DD/MM/YYYY into a mask.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);

    // The typed date; nullopt while incomplete or when it is no calendar date (31/02/2015).
    std::optional<QDate> date() const;
    // The stored form (days since 30/12/1899); 0 when no date is typed.
    double value() const;
    // An invalid date empties the field.
    void setDate(const QDate &date);
    // A stored value that is no date (0) empties the field.
    void setValue(double stored);
};

// A time of day typed as HH:MM into a mask. The text is the screen's to judge (its messages
// tell the operator which part is wrong); time() is the strict reading.
class TimeField : public QLineEdit {
    Q_OBJECT

public:
    explicit TimeField(QWidget *parent = nullptr);

    // Hours 00..23 and minutes 00..59, both two digits; nullopt otherwise.
    std::optional<QTime> time() const;
    void setTime(const QTime &time);
};

// An amount, quantity or coefficient in the Italian form. Keys: digits, one ",", a "-" into an
// empty field, Backspace and Delete; a typed "." becomes ","; anything else is refused with a
// beep. After each key the integer digits are regrouped in threes with "." and the part from the
// comma on is left as typed. The text never grows beyond the 20 characters a value is read
// from.
class AmountField : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int MaxLength = 20;

    explicit AmountField(QWidget *parent = nullptr);

    // The value rounded to `decimals` decimals; 0 for an empty field.
    double value(int decimals = 5) const;
    // Shows a value in the display form; `decimals` as FormatNumber takes them (0: as many as
    // the value needs).
    void setValue(double value, int decimals = 0);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void replaceText(const QString &raw, int cursor);
};

// A whole number. Keys: digits, Backspace and Delete, and (unless forbidden) a "-" into an
// empty field; anything else is refused with a beep. The text is not reformatted.
class IntegerField : public QLineEdit {
    Q_OBJECT

public:
    explicit IntegerField(QWidget *parent = nullptr);

    // Meter readings and years take no sign.
    void setNegativeAllowed(bool allowed) { m_negativeAllowed = allowed; }

    qint32 value() const;
    void setValue(qint32 value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_negativeAllowed = true;
};

// Text forced to upper case as it is typed or pasted, at most `maxLength` characters.
class UpperTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit UpperTextField(int maxLength, QWidget *parent = nullptr);
};

// The typed confirmation of a destructive action: two characters that confirm only when they
// are exactly "SI". Where the screen says so the field is upper case, and "si" becomes "SI".
class ConfirmField : public QLineEdit {
    Q_OBJECT

public:
    enum class LetterCase { AsTyped, Upper };

    explicit ConfirmField(LetterCase letterCase, QWidget *parent = nullptr);

    bool isConfirmed() const;
};
