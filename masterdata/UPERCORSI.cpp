/*
 * A settings screen for the three paths of the external signing program. Each path is a line edit
 * that the base ConfigEntriesScreen binds to one numbered entry of the application config file, so
 * loading and saving those entries stay in the base class. Each edit has a "..." button that opens
 * a Qt file dialog through browse. Picking a file either stores the file itself or stores the
 * folder that holds it, with a trailing separator.
 */
#include "masterdata/UPERCORSI.h"

#include "recordstore/config_files.h"
#include "ui/app_context.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFPERCORSI::TFPERCORSI(AppContext &context, QWidget *parent)
    : ConfigEntriesScreen(context, applConfigPath(context.folders), parent)
{
    setObjectName(QStringLiteral("FPERCORSI"));
    setWindowTitle(QStringLiteral("Percorsi del software di Firma Digitale"));

    auto *grid = new QGridLayout;
    auto addPath = [&](int entry, const QString &label, Choice choice) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(u"LE" + QString::number(entry));
        // Binds the edit to its config entry number, so the base screen fills it and writes it
        // back.
        addEntryField(edit, entry);
        auto *button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(u"BLE" + QString::number(entry));
        button->setAutoDefault(false);
        // The button is just wide enough for four dots plus 12 pixels of padding.
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
        // The edit is a child of this screen, so the captured pointer stays valid for as long as
        // the connection can fire.
        connect(button, &QPushButton::clicked, this, [this, edit, choice] { browse(edit, choice); });
        // Each entry takes two grid rows, a label and then the edit with its button. Entry 0 uses
        // rows 0 and 1, entry 1 uses rows 2 and 3, and entry 2 uses rows 4 and 5, so entry numbers
        // must be distinct.
        const int row = 2 * entry;
        grid->addWidget(new QLabel(label, this), row, 0, 1, 2);
        grid->addWidget(edit, row + 1, 0);
        grid->addWidget(button, row + 1, 1);
    };
    addPath(appl::SigningProgram, QStringLiteral("Programma \"FIRMAVERIFICA\""), Choice::File);
    addPath(appl::ToSignFolder, QStringLiteral("Cartella di destinazione dei FILE da FIRMARE"), Choice::FolderOfFile);
    addPath(appl::SignedFolder, QStringLiteral("Cartella di destinazione dei FILE FIRMATI"), Choice::FolderOfFile);

    QHBoxLayout *buttons = makeButtonRow();
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    resize(720, sizeHint().height());
}

void TFPERCORSI::browse(QLineEdit *field, Choice choice)
{
    // A folder is chosen by picking a file in it; the dialog opens inside the current folder.
    const QString start = choice == Choice::File ? field->text() : field->text() + u'F';
    QFileDialog dialog(this, QString(), start);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    // Qt's own dialog everywhere: it honours the filter below and never moves the working folder.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Lists directories, writable files and drives, and leaves out the "." entry. Read-only files
    // therefore cannot be picked.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Writable | QDir::NoDot | QDir::Drives);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // For a folder, the stored text is the chosen file's folder in native separators with a
    // trailing separator. On Windows, picking C:/Firma/out/a.txt stores "C:\Firma\out\".
    field->setText(choice == Choice::File ? QDir::toNativeSeparators(chosen.absoluteFilePath())
                                          : QDir::toNativeSeparators(chosen.absolutePath()) + QDir::separator());
    // The text was set by code rather than typed, so the base screen is told through
    // markKeyPressed.
    markKeyPressed();
    field->setFocus(Qt::OtherFocusReason);
}
