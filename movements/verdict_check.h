#pragma once

// A field verdict of the production rules as the entry screen presents it.

#include "movements/production_rules.h"
#include "ui/entry_screen.h"

inline CheckResult toCheckResult(const FieldVerdict &verdict, QWidget *focus = nullptr)
{
    switch (verdict.kind) {
    case FieldVerdict::Kind::Accepted:
        return CheckResult::ok();
    case FieldVerdict::Kind::Warned:
        return CheckResult::warning(verdict.messages);
    case FieldVerdict::Kind::Refused:
        break;
    }
    return CheckResult::failed(verdict.messages, focus);
}
