/*
 * Tests TFINFO, the information box, with an AppContext built on a temporary program folder, a
 * fixed clock and a scripted operator. It covers the box's title, the last-update date read again
 * from the version file at each showing, closing on Escape or a click, and the mailto link that
 * composes a support request.
 */
#include "recordstore/clock.h"
#include "recordstore/dates.h"
#include "shell/UINFO.h"
#include "ui/app_context.h"
#include "shell/version_file.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QDesktopServices>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Catches the addresses the box hands to the desktop instead of opening a mail program.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // Must be a slot, because QDesktopServices calls the handler by the method name "open".
    void open(const QUrl &url) { urls << url; }
};

class InfoBoxTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and m_context comes last because it refers to
    // the folder, clock and operator.
    InfoBoxTest() : m_context{m_program.folders(), Settings(m_program.folders()), m_clock, m_op, {}, {}} {}

    TempProgramFolder m_program;
    FixedClock m_clock{QDate(2015, 3, 10)};
    ScriptedOperator m_op;
    AppContext m_context;
};

TEST_F(InfoBoxTest, ShowsTheInstalledVersionDateWhenShown)
{
    TFINFO box(m_context);
    EXPECT_EQ(box.windowTitle(), u"INFORMAZIONI"_s);

    versionfile::write(versionfile::installedPath(m_program.folders()), dates::fromDate(QDate(2014, 11, 28)));
    box.show();
    EXPECT_EQ(box.lastUpdateLabel(), u"ultimo aggiornamento: 28/11/2014"_s);
    box.close();

    // Read again at every showing.
    versionfile::write(versionfile::installedPath(m_program.folders()), dates::fromDate(QDate(2015, 1, 5)));
    box.show();
    EXPECT_EQ(box.lastUpdateLabel(), u"ultimo aggiornamento: 05/01/2015"_s);
}

TEST_F(InfoBoxTest, WithoutVersionFileTheDesignTextStays)
{
    TFINFO box(m_context);
    box.show();
    // Without a version file, the label keeps its fixed text with nothing after the colon.
    EXPECT_EQ(box.lastUpdateLabel(), u"ultimo aggiornamento: "_s);
}

TEST_F(InfoBoxTest, EscapeOrAClickCloses)
{
    TFINFO box(m_context);
    box.show();
    ASSERT_TRUE(box.isVisible());
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());

    box.show();
    ASSERT_TRUE(box.isVisible());
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(box.isVisible());
}

TEST_F(InfoBoxTest, MailLinkComposesTheSupportRequest)
{
    UrlCatcher catcher;
    // Sends mailto links to the catcher, so no mail program starts. The handler is removed right
    // after the emit so it does not outlive this test.
    QDesktopServices::setUrlHandler(u"mailto"_s, &catcher, "open");
    TFINFO box(m_context);
    auto *mail = box.findChild<QLabel *>(u"EMAIL"_s);
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->text().contains(m_context.settings.supportEmailAddress()));

    static const QRegularExpression href(u"href=\"([^\"]*)\""_s);
    const auto link = href.match(mail->text());
    ASSERT_TRUE(link.hasMatch());
    // The label text is HTML, so the & in the href appears as &amp;. It is undone to emit the link
    // the label itself would emit.
    Q_EMIT mail->linkActivated(link.captured(1).replace(u"&amp;"_s, u"&"_s));
    QDesktopServices::unsetUrlHandler(u"mailto"_s);

    ASSERT_EQ(catcher.urls.size(), 1);
    const QUrl url = catcher.urls.first();
    EXPECT_EQ(url.scheme(), u"mailto"_s);
    EXPECT_EQ(url.path(), m_context.settings.supportEmailAddress());
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Richiesta Informazioni - Assistenza"_s);
    EXPECT_EQ(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
              u"Telematizzazione delle accise per i Microbirrifici"_s);
}

} // namespace

#include "info_box_test.moc"
