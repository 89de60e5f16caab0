#pragma once

// The search of the productions and washings of a range of days, printed and saved as CSV
// (see day_search_screen.h).

#include "reports/day_search_screen.h"

class TFRICTUTTO final : public DaySearchScreen {
    Q_OBJECT

public:
    explicit TFRICTUTTO(AppContext &context, QWidget *parent = nullptr);
};
