/*
 * Exercises the updater window end to end over a temporary installation and its local update site.
 * The tests cover the captions, confirming an install of a signed release, opening the description
 * only when it has content, refusing a tampered program with two messages, and abandoning.
 * Operator messages go to a ScriptedOperator, and the documents the window would open are recorded
 * in m_opened instead of being opened.
 */
#include "installed_program.h"
#include "support/scripted_operator.h"
#include "updater/AGGIORNA.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The one message the operator sees after a successful update.
const QString Completed = QStringLiteral(
    "Vuzoradadiruv completato, nel file AGGIORNAMENTI_VELARDO.doc sono descritte le modifiche apportate");

// The updater's window over an installation, with the documents it opens recorded.
class UpdaterWindowTest : public ::testing::Test {
protected:
    // Creates the window on the first call only, so anything a test sets on m_installed before
    // that call is what the window is given.
    TFAGGIORNA &window()
    {
        if (!m_window) {
            m_window = std::make_unique<TFAGGIORNA>(m_installed.source(), m_installed.targets(), m_op,
                                                    [this](const QString &path) { m_opened << path; });
            m_window->show();
            // Waits until the window is exposed, so the mouse clicks sent afterwards reach its
            // buttons.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        }
        return *m_window;
    }

    InstalledProgram m_installed;
    ScriptedOperator m_op;
    QStringList m_opened;
    std::unique_ptr<TFAGGIORNA> m_window;
};

TEST_F(UpdaterWindowTest, ShowsItsCaptionTextsAndButtons)
{
    TFAGGIORNA &w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vuzoradadiruv VELARDO"));
    QStringList texts;
    for (const QLabel *label : w.findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Vuzoradadiruv di VELARDO.exe"),
                                  QStringLiteral("l'applicazione VELARDO non deve essere in esecuzione")}));
    EXPECT_EQ(w.BCONF->text(), QStringLiteral("&CONFERMA"));
    EXPECT_EQ(w.BABBANDONA->text(), QStringLiteral("&Abbandona"));
}

TEST_F(UpdaterWindowTest, ConfirmInstallsTheReleaseOpensTheDescriptionAndCloses)
{
    // The checks come straight after the click, so the whole download and install finishes inside
    // the click handler.
    m_installed.publishSignedRelease();
    QTest::mouseClick(window().BCONF, Qt::LeftButton);

    EXPECT_EQ(m_installed.program(), InstalledProgram::newProgram());
    EXPECT_EQ(m_installed.installedVersion(), InstalledProgram::PublishedDate);
    EXPECT_EQ(m_op.texts(), QStringList{Completed});
    EXPECT_EQ(m_opened, QStringList{m_installed.targets().description});
    EXPECT_FALSE(window().isVisible());
    // A busy cursor set during the update must be restored before the handler returns.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor is gone";
}

TEST_F(UpdaterWindowTest, EmptyDescriptionIsNotOpened)
{
    // The empty description is still saved, with size 0, but it is not opened.
    m_installed.publishSignedRelease(QByteArray());
    QTest::mouseClick(window().BCONF, Qt::LeftButton);

    EXPECT_EQ(m_op.texts(), QStringList{Completed});
    EXPECT_EQ(m_opened, QStringList());
    EXPECT_EQ(QFileInfo(m_installed.targets().description).size(), 0);
}

TEST_F(UpdaterWindowTest, TamperedProgramIsRefusedWithBothMessages)
{
    m_installed.publishSignedRelease();
    // Replacing the program on the site after it was signed breaks the signature. The old program
    // and the old version date must remain.
    m_installed.site.publishFile(QFileInfo(m_installed.targets().program).fileName(), QByteArrayLiteral("altro"));
    QTest::mouseClick(window().BCONF, Qt::LeftButton);

    ASSERT_EQ(m_op.texts().size(), 2) << m_op.texts().join(u'|').toStdString();
    EXPECT_TRUE(m_op.texts().at(0).startsWith(u"ERRORE: programma non installato, la firma del programma"))
        << m_op.texts().at(0).toStdString();
    EXPECT_EQ(m_op.texts().at(1), QStringLiteral("Vuzoradadiruv non riuscito"));
    EXPECT_EQ(m_installed.program(), InstalledProgram::oldProgram());
    EXPECT_EQ(m_installed.installedVersion(), InstalledProgram::InstalledDate);
    EXPECT_EQ(m_opened, QStringList());
    EXPECT_FALSE(window().isVisible());
}

TEST_F(UpdaterWindowTest, AbandonChangesNothing)
{
    m_installed.publishSignedRelease();
    // Abandoning makes no request to the site and leaves all three files as they were installed.
    QTest::mouseClick(window().BABBANDONA, Qt::LeftButton);

    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(m_installed.site.requestCount(), 0);
    EXPECT_EQ(m_installed.program(), InstalledProgram::oldProgram());
    EXPECT_EQ(m_installed.installedVersion(), InstalledProgram::InstalledDate);
    EXPECT_EQ(m_installed.description(), InstalledProgram::oldDescription());
    EXPECT_EQ(m_op.texts(), QStringList());
}

} // namespace
