/*
 * A generic code-table editor whose layout comes from the table's structure record. The
 * constructor builds a key field and one second field with default labels. structureLoaded then
 * sets the caption, and gives each column whose width is positive its label, maximum length and
 * pixel width, before sizing and centring the screen. The remaining overrides move Text[0] and
 * Text[1] between the fields and table rows.
 */
#include "masterdata/UCODICI.h"

#include "ui/app_context.h"
#include "ui/fields.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>
#include <climits>

namespace {

// The screen leaves room for ten letters besides its widest field, and is at least this wide.
constexpr int MinimumFieldRoom = 400;
// Letter counts are measured with the width of 'W', the key font's widest letter.
constexpr int MarginLetters = 10;

} // namespace

// The table name is passed empty, not fixed as in other code editors.
TFCODICI::TFCODICI(AppContext &context, QWidget *parent)
    : CodeEditorScreen(context, QString(), AfterSave::CloseInSingleInsertMode, parent),
      m_key(new UpperTextField(TableRecord::TextWidth, this)),
      m_second(new QLineEdit(this)),
      m_keyLabel(new QLabel(QStringLiteral("Codice"), this)),
      m_secondLabel(new QLabel(QStringLiteral("Descrizione"), this))
{
    setObjectName(QStringLiteral("FCODICI"));
    setWindowTitle(QStringLiteral("CODICI"));
    m_key->setObjectName(QStringLiteral("LE1"));
    m_second->setObjectName(QStringLiteral("LE2"));
    m_second->setMaxLength(TableRecord::TextWidth);
    m_keyLabel->setObjectName(QStringLiteral("LLE1"));
    m_secondLabel->setObjectName(QStringLiteral("LLE2"));
    m_keyLabel->setBuddy(m_key);
    m_secondLabel->setBuddy(m_second);

    setKeyField(m_key);
    addField(m_second);

    auto *fields = new QGridLayout;
    fields->addWidget(m_keyLabel, 0, 0);
    fields->addLayout(keyWithListButton(), 1, 0);
    fields->addWidget(m_secondLabel, 2, 0);
    fields->addWidget(m_second, 3, 0, Qt::AlignLeft);
    finishLayout(fields);
}

void TFCODICI::structureLoaded(const TableRecord &structure)
{
    setWindowTitle(structure.Extra[1]);

    const int letter = QFontMetrics(m_key->font()).horizontalAdvance(u'W');
    // A work width of 0 or less means no limit: fieldRoom becomes INT_MAX and the screen width is
    // not capped.
    const int workWidth = context().run.ScreenWorkWidth;
    // A field never makes the screen wider than the work area.
    const int fieldRoom = workWidth > 0 ? std::max(letter, workWidth - MarginLetters * letter) : INT_MAX;

    // Index i pairs each label and field with Text[i] and Number[i] of the structure.
    const std::pair<QLabel *, QLineEdit *> columns[] = {{m_keyLabel, m_key}, {m_secondLabel, m_second}};
    int widest = 0;
    for (int i = 0; i < 2; ++i) {
        const int width = structure.Number[i];
        // A column with no positive width keeps its default label and unrestricted width.
        if (width <= 0)
            continue;
        auto [label, field] = columns[i];
        label->setText(structure.Text[i]);
        field->setMaxLength(width);
        // This allows one letter more than the column's length. For example, with 'W' at 10 px, a
        // length of 6 gives 70 px.
        const int shown = std::min((width + 1) * letter, fieldRoom);
        field->setFixedWidth(shown);
        widest = std::max(widest, shown);
    }

    // With 'W' at 10 px and a widest field of 410 px, the screen is 100 + 410 = 510 px. With a
    // work width of 480, fieldRoom is 380, so that field shrinks to 380 and the screen to min(100
    // + 400, 480) = 480.
    int screenWidth = MarginLetters * letter + std::max(MinimumFieldRoom, widest);
    if (workWidth > 0)
        screenWidth = std::min(screenWidth, workWidth);
    resize(screenWidth, sizeHint().height());
    // Centred on the primary screen's available area. With no primary screen, the position is left
    // as it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TFCODICI::keyText() const
{
    return m_key->text();
}

void TFCODICI::setKeyText(const QString &key)
{
    m_key->setText(key);
}

void TFCODICI::clearFields()
{
    m_key->clear();
    m_second->clear();
}

void TFCODICI::showRow(const TableRecord &row)
{
    m_key->setText(row.Text[0]);
    m_second->setText(row.Text[1]);
}

void TFCODICI::copyFields(TableRecord &record) const
{
    record.Text[0] = m_key->text();
    record.Text[1] = m_second->text();
}

void openCodeEditor(AppContext &context, QWidget *parent)
{
    // The editor lives on the stack, so each call builds a fresh one, shows it modally and
    // destroys it on return.
    TFCODICI editor(context, parent);
    editor.exec();
}
