#pragma once

// How wide an entry field is. A field shows everything it can hold: it is as wide as its
// capacity written in the widest character it can hold (a digit in numeric fields, else a digit
// or a capital letter), frame and margins included. Long free texts (names, addresses, notes)
// show LongestShownField characters at least and scroll beyond, so a screen stays within the
// monitor.

class QLineEdit;
class QWidget;

inline constexpr int LongestShownField = 40;

// The characters a field can hold (its mask's positions or its maximum length); 0 when it is
// not bounded.
int fieldCapacity(const QLineEdit &field);

// The width that shows `characters` of the widest character the field can hold in its font.
int widthForCharacters(const QLineEdit &field, int characters);

// A field of up to LongestShownField characters becomes exactly as wide as its capacity (a
// wider fixed width the screen gave it stays); a longer one at least as wide as
// LongestShownField characters. An unbounded field is left as the screen laid it out.
void fitToCapacity(QLineEdit &field);

// fitToCapacity() for every entry field within `screen` (the line edits inside spin boxes and
// combo boxes belong to those widgets and are left alone).
void fitFieldsToCapacity(QWidget &screen);
