#pragma once

// Lets GoogleTest show Qt texts as text in failure messages instead of raw bytes.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <ostream>

inline void PrintTo(QStringView text, std::ostream *os)
{
    *os << '"' << text.toString().toStdString() << '"';
}

inline void PrintTo(const QString &text, std::ostream *os)
{
    PrintTo(QStringView(text), os);
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(list[i], os);
    }
    *os << '}';
}
