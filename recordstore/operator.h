#pragma once

#include <QString>

// The operator at the workstation, as core code sees it: it can be told something, warned
// (answering OK or No) and asked (answering Yes or No). The GUI answers with message boxes;
// tests answer from a script.
class Operator {
public:
    virtual ~Operator() = default;

    // Information message with an OK button.
    virtual void info(const QString &text) = 0;
    // Warning with the buttons No and OK; true when the operator pressed OK.
    virtual bool warning(const QString &text) = 0;
    // Question with the buttons Yes and No; true when the operator pressed Yes.
    virtual bool question(const QString &text) = 0;
};
