#pragma once

// The customs agency's web addresses (WEB.CFG entries 3, 5 and 7); the other entries of the
// file are kept.
//
// Controls: `LE3` "E.D.I. Ambiente Telematico Doganale (REALE)", `LE5` "Ambiente di
// Addestramento (PROVA)", `LE7` "Pagina iniziale del sito dell'Agenzia delle Dogane".

#include "masterdata/config_entries_screen.h"

class TFINDWEB final : public ConfigEntriesScreen {
    Q_OBJECT

public:
    explicit TFINDWEB(AppContext &context, QWidget *parent = nullptr);
};
