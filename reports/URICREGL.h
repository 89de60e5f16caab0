#pragma once

// The search of the washings of a range of days, printed and saved as CSV
// (see day_search_screen.h).

#include "reports/day_search_screen.h"

class TFRICREGL final : public DaySearchScreen {
    Q_OBJECT

public:
    explicit TFRICREGL(AppContext &context, QWidget *parent = nullptr);
};
