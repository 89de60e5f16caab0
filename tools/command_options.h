#pragma once

// The "--name value" options of a velardo-tool command.

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

struct CommandOptions {
    QHash<QString, QString> values;
    QString problem; // why the arguments are refused; empty when they are not

    bool has(const QString &name) const { return values.contains(name); }
    QString value(const QString &name) const { return values.value(name); }
};

// Every argument pair must be a known option with a value, each given once.
CommandOptions parseCommandOptions(const QStringList &args, const QStringList &known);
