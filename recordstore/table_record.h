/*
 * Maps each field of a fixed 5304-byte table record to its byte offset through visitFields. A
 * layout visitor walks that function with each field's name, column index, offset and, for text,
 * its width, and blank() builds an empty record from it.
 */
#pragma once

// The 5304-byte record of the code tables (<name>.TAB), their structure files (<name>.STR)
// and the single-record configuration files APPL.CFG and WEB.CFG.

#include "recordstore/record_layout.h"

#include <array>

struct TableRecord {
    static constexpr int Size = 5304;
    static constexpr int Columns = 10;
    static constexpr int TextWidth = 250;

    qint32 Code = 0;
    std::array<QString, Columns> Text;
    std::array<QString, Columns> Extra;
    std::array<qint32, Columns> Number{};
    std::array<double, Columns> Value1{};
    std::array<double, Columns> Value2{};
    std::array<double, Columns> Value3{};

    template <class Self, class V>
    static void visitFields(Self &r, V &v)
    {
        v.int32({"Code"}, 0, r.Code);
        for (int i = 0; i < Columns; ++i)
            v.text({"Text", i}, 4 + 251 * i, TextWidth, r.Text[i]);
        for (int i = 0; i < Columns; ++i)
            v.text({"Extra", i}, 2514 + 251 * i, TextWidth, r.Extra[i]);
        for (int i = 0; i < Columns; ++i)
            v.int32({"Number", i}, 5024 + 4 * i, r.Number[i]);
        for (int i = 0; i < Columns; ++i)
            v.real({"Value1", i}, 5064 + 8 * i, r.Value1[i]);
        for (int i = 0; i < Columns; ++i)
            v.real({"Value2", i}, 5144 + 8 * i, r.Value2[i]);
        for (int i = 0; i < Columns; ++i)
            v.real({"Value3", i}, 5224 + 8 * i, r.Value3[i]);
    }

    static TableRecord blank() { return layout::blank<TableRecord>(); }
};
