#pragma once

#include <QString>

// Builds one JSON object on one line, keeping the fields in the order they are added
// (the order of the record layout), which QJsonObject would sort away.
class JsonLine {
public:
    void addString(const QString &key, const QString &value);
    void addInteger(const QString &key, qint64 value);
    void addReal(const QString &key, double value);

    QString toString() const { return u'{' + m_body + u'}'; }

    static QString quoted(const QString &text);

private:
    void addRaw(const QString &key, const QString &json);

    QString m_body;
};
