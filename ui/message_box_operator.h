/*
 * An Operator answered through modal message boxes shown over a parent window that can be
 * replaced.
 */
#pragma once

#include "recordstore/operator.h"

class QWidget;

// The operator answered through modal message boxes.
class MessageBoxOperator final : public Operator {
public:
    explicit MessageBoxOperator(QWidget *parent = nullptr) : m_parent(parent) {}

    void setParent(QWidget *parent) { m_parent = parent; }

    void info(const QString &text) override;
    bool warning(const QString &text) override;
    bool question(const QString &text) override;

private:
    // Not owned; it may be null, and setParent can change it between prompts.
    QWidget *m_parent;
};
