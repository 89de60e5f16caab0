/*
 * Checks that entry-screen fields are sized to their capacity. A screen whose fields all start 30
 * pixels wide must show each field's content whole once it is displayed. The width helpers report
 * and apply the capacity of each field kind.
 */
#include "ui/entry_screen.h"
#include "ui/field_width.h"
#include "ui/fields.h"

#include "support/field_view.h"
#include "support/scripted_operator.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A screen with one field of each kind, each first given a width too narrow for it.
class FieldsScreen final : public EntryScreen {
public:
    explicit FieldsScreen(Operator &op) : EntryScreen(op)
    {
        auto *layout = new QVBoxLayout(this);
        const auto add = [&](QLineEdit *field, const char16_t *name) {
            field->setObjectName(QString::fromUtf16(name));
            // Too narrow for any of these fields; the first test expects that, once the screen is
            // shown, no field cuts its content.
            field->setFixedWidth(30);
            layout->addWidget(field, 0, Qt::AlignLeft);
            addField(field);
        };
        add(new UpperTextField(13, this), u"EXCISECODE");
        auto *vat = new QLineEdit(this);
        vat->setMaxLength(11);
        add(vat, u"VATNUMBER");
        add(new DateField(this), u"DATE");
        add(new TimeField(this), u"TIME");
        add(new AmountField(this), u"AMOUNT");
        add(new IntegerField(this), u"READING");
        auto *name = new QLineEdit(this);
        name->setMaxLength(100);
        add(name, u"NAME");
        layout->addLayout(makeButtonRow());
    }

protected:
    bool save() override { return true; }
};

} // namespace

TEST(FieldWidthTest, AnEntryScreenShowsEveryFieldsCapacityInItsWidestCharacter)
{
    ScriptedOperator op;
    FieldsScreen screen(op);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_EQ(field_view::fieldsCuttingTheirContent(screen), QStringList());

    // What the operator sees: the codes of the company screen, whole.
    auto *excise = screen.findChild<QLineEdit *>(u"EXCISECODE"_s);
    EXPECT_TRUE(field_view::showsWhole(*excise, u"IT00MIA01234Z"_s));
    auto *name = screen.findChild<QLineEdit *>(u"NAME"_s);
    // A name of LongestShownField W characters fits, while 100 W characters, the field's maximum
    // length, do not and must scroll.
    EXPECT_TRUE(field_view::showsWhole(*name, QString(LongestShownField, u'W')));
    EXPECT_FALSE(field_view::showsWhole(*name, QString(100, u'W'))) << "a long text scrolls";
}

TEST(FieldWidthTest, CapacityIsTheMaskOrTheLengthAndShortFieldsAreNoWiderThanIt)
{
    DateField date;
    TimeField time;
    AmountField amount;
    QLineEdit unbounded;
    UpperTextField code(4);
    EXPECT_EQ(fieldCapacity(date), 10);
    EXPECT_EQ(fieldCapacity(time), 5);
    EXPECT_EQ(fieldCapacity(amount), AmountField::MaxLength);
    // A QLineEdit with no length set reports capacity 0.
    EXPECT_EQ(fieldCapacity(unbounded), 0);
    EXPECT_EQ(fieldCapacity(code), 4);

    // Numeric fields are measured in digits, texts in capitals too: never narrower.
    EXPECT_LE(widthForCharacters(date, 10), widthForCharacters(code, 10));
    fitToCapacity(code);
    EXPECT_EQ(code.width(), widthForCharacters(code, 4));
    EXPECT_LT(code.width(), widthForCharacters(code, 5));
    const int before = unbounded.maximumWidth();
    fitToCapacity(unbounded);
    // fitToCapacity leaves the maximum width of a capacity-0 field as it was.
    EXPECT_EQ(unbounded.maximumWidth(), before) << "an unbounded field keeps the screen's layout";
}
