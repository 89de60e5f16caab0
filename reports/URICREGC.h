#pragma once

// The search of the productions of a range of days, printed and saved as CSV
// (see day_search_screen.h).

#include "reports/day_search_screen.h"

class TFRICREGC final : public DaySearchScreen {
    Q_OBJECT

public:
    explicit TFRICREGC(AppContext &context, QWidget *parent = nullptr);
};
