#include "masterdata/product_code_field.h"

#include "masterdata/code_editor_rules.h"

namespace {

constexpr QChar MaskBlank = u'_';

} // namespace

ProductCodeField::ProductCodeField(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(code_editor::ProductCodeMask);
}

QString ProductCodeField::code() const
{
    // The shown text keeps every character at its place; text() would close up the gaps.
    QString shown = displayText();
    shown.replace(MaskBlank, u' ');
    return shown;
}

void ProductCodeField::setCode(const QString &code)
{
    QString typed = code;
    typed.replace(u' ', MaskBlank);
    setText(typed);
}
