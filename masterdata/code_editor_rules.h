#pragma once

// Rules shared by the code-table editors that need no widget: their messages, when a product
// code counts as typed, the heading of a register protocol, the shown form of an excise rate.

#include <QString>
#include <QStringView>

#include <optional>

namespace code_editor {

inline const QString StructureMissing = QStringLiteral("STRUTTURA DELLA TABELLA MANCANTE");
inline const QString DuplicateKey = QStringLiteral("CODICE GIA` UTILIZZATO");
inline const QString DuplicateRateDate = QStringLiteral("ACCISA GIA` PRESENTE");

// Coefficients and excise amounts are kept to 5 decimals and must reach the smallest of them.
inline constexpr int AmountDecimals = 5;
inline constexpr double SmallestAmount = 0.000009;

// The default tax chapter of an excise rate.
inline const QString DefaultChapter = QStringLiteral("1402");

// A customs product code is typed as CPA-NC-Taric-Cadd ("cccc-00000000-cc-cccc"); it counts
// as entered once its sixth character, the first digit of the NC part, is a digit.
inline const QString ProductCodeMask = QStringLiteral("xxxx-00000000-xx-xxxx;_");
bool isProductCodeEntered(QStringView code);

// An ordinary key counts as entered when its first character is not a blank.
bool isKeyEntered(QStringView key);

// The heading of a register protocol written when the operator leaves a date with the heading
// still empty: office code + " di " + the office's description (a single blank when the office
// is not in TA03) + " protocollo n. " + protocol number + " del " + protocol date.
QString protocolOfficeText(const QString &officeCode, const std::optional<QString> &officeDescription,
                           const QString &protocolNumber, const QString &protocolDate);

// An excise amount shown for editing: at least 2 decimals and every further decimal it holds
// (up to 5), so that confirming a loaded rate never cuts its decimals.
QString exciseAmountText(double amount);

} // namespace code_editor
