#pragma once

// The search of the raw-material movements of a range of days, printed and saved as CSV
// (see day_search_screen.h).

#include "reports/day_search_screen.h"

class TFRICCARSCAMP final : public DaySearchScreen {
    Q_OBJECT

public:
    explicit TFRICCARSCAMP(AppContext &context, QWidget *parent = nullptr);
};
