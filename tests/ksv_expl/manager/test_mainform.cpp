// The archive manager window offscreen, with scripted answers and the transcript: the argument
// forms and pictures, the refusals, extraction of the entries selected after a sort, deletion
// with the totals row selected, dropped files, the header clicks, the totals row's drawing, the
// conversions with every option and message kind, the icon choice, the settings, a stop
// during long work, and the program the window makes, run in a console.

#include "ArchiveManagerEntry.h"
#include "EntryGrid.h"
#include "IconFixtures.h"
#include "ManagerTestSupport.h"
#include "ManagerTexts.h"
#include "TMainForm.h"

#include "HelpWindow.h"
#include "ProgramFolder.h"
#include "SfxFormat.h"

#include "support/Keyboard.h"
#include "support/RecordingDialogs.h"
#include "support/TextsShownWhole.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace ksv;
using namespace ksv::test;
using namespace Qt::StringLiterals;

namespace {

// Builds the transcript line that the recording dialogs write for a message box that has only an
// OK button and was answered OK. The kind defaults to "plain". Tests use other kinds such as
// "information".
QString ok(const QString& text, const QString& kind = u"plain"_s)
{
    return askLine(kind, u"OK"_s, text, u"OK"_s);
}

// Lists every file under the folder, hidden ones included, recursively. Each path is relative to
// the folder and uses forward slashes. Empty directories never appear, because only QDir::Files
// entries are taken.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // The list is sorted so that comparisons do not depend on the order the iterator visits
    // entries in. The sort is case-sensitive, so upper-case "Data/..." comes before "a.txt".
    // Within "Data/", "Data/Sub/e.bin" comes before "Data/c.txt" because 'S' sorts before 'c'.
    // This gives the order expected in madeProgramExtractsInAConsole.
    files.sort();
    return files;
}

// Five files of different sizes: e.bin is the largest, a.txt the smallest.
QList<std::pair<QString, QByteArray>> fiveFiles()
{
    // The sizes are c=3000, a=1, e=5000, b=2000 and d=4000 bytes, so sorting by size matches
    // alphabetical order a..e. The entries are listed unsorted so that every sort has work to do.
    // randomBytes with the same two arguments must give the same bytes, because the end-to-end
    // tests compare extracted files against a fresh randomBytes call.
    return {{u"Data/c.txt"_s, randomBytes(3000, 3)},
            {u"a.txt"_s, "a"},
            {u"Data/Sub/e.bin"_s, randomBytes(5000, 5)},
            {u"b.txt"_s, randomBytes(2000, 2)},
            {u"Data/d.doc"_s, randomBytes(4000, 4)}};
}

// Clicks the centre of the row's first cell through the grid's viewport, as a user would. Passing
// Qt::ShiftModifier extends the selection from the previously clicked row, which is how the tests
// select ranges.
void clickRow(TMainForm& w, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTableView* grid = w.StringGrid1;
    // visualRect is in viewport coordinates, which is why the click is sent to the viewport and
    // not to the table widget.
    const QRect cell = grid->visualRect(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// Clicks the middle of a header section. The x position comes from the section's viewport position
// plus half its width, so it still works if sections were resized or scrolled. For a section
// starting at 120 and 80 wide, x = 160.
void clickHeader(TMainForm& w, int column)
{
    QHeaderView* header = w.StringGrid1->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
}

} // namespace

// Each private slot is one test. Qt Test calls init before every test and cleanup after it, so
// each test starts with a fresh ManagerFixture. That fixture holds the archives, the scripted
// answers and the question transcript.
class TestMainForm : public QObject
{
    Q_OBJECT

private:
    // The fixture gives every test its own sandbox. c(name) yields the local path of a file that
    // the window sees as "C:\name". answer() queues scripted dialog answers, and questions()
    // returns the dialogs asked so far.
    std::unique_ptr<ManagerFixture> m_fx;

    // Builds the window from one command-line argument, shows it, and waits until it is exposed,
    // so that later mouse clicks land on painted widgets. It returns null if the window never
    // became exposed.
    std::unique_ptr<TMainForm> open(const QString& argument)
    {
        auto window = std::make_unique<TMainForm>(argument);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window;
    }
    // Reads the INI file the window writes into its program folder, so tests can check which keys
    // have been saved at a given moment.
    QString settingsText() const { return QString::fromUtf8(readFile(m_fx->c(u"prog/KSV_EXPL.INI"_s))); }

private slots:
    void init() { m_fx = std::make_unique<ManagerFixture>(); }
    void cleanup() { m_fx.reset(); }

    // Each row pairs an argument prefix with the tab page the window must open on and the picture
    // shown in Image1. "-!" opens Extract, "-&" opens Convert, and no prefix opens Add with no
    // picture.
    void startsOnThePageOfTheArgument_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("picture");
        QTest::newRow("-! extract") << u"-!"_s << u"TabExtract"_s << u"Zip2Files.gif"_s;
        QTest::newRow("-& convert") << u"-&"_s << u"TabConvert"_s << u"Zip2Exe.gif"_s;
        QTest::newRow("no prefix") << QString() << u"TabAdd"_s << QString();
    }

    void startsOnThePageOfTheArgument()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, page);
        QFETCH(QString, picture);
        // makeArchive returns the archive's path as the window sees it, "C:\a.zip" here. The path
        // is appended directly to the prefix to form the argument.
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(prefix + archive);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), u"KSV_EXPLO : Zip / Extract / Self-Extracting archives"_s);
        QCOMPARE(w->PageControl1->currentWidget()->objectName(), page);
        // The pixmap is null exactly when the row expects no picture.
        QCOMPARE(w->Image1->pixmap().isNull(), picture.isEmpty());
        if (!picture.isEmpty()) {
            QImage expected(ProgramFolder::findAsset(picture));
            // Both images are converted to ARGB32, so the pixel comparison does not depend on the
            // format each image was loaded in.
            QCOMPARE(w->Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                     expected.convertToFormat(QImage::Format_ARGB32));
        }
        // Without a prefix the extension is made ".ZIP" (the file is found whatever its case).
        QCOMPARE(w->lb3dZipFileName->text(), prefix.isEmpty() ? u"C:\\a.ZIP"_s : u"C:\\a.zip"_s);
        QCOMPARE(w->lb3dZipFileName->toolTip(), u"NO comment in this archive."_s);
        QCOMPARE(w->EDCmdLn->text(), u"Double click on file to run after extraction."_s);
        // Five rows, the totals, row 1 selected, the grid's hint.
        QCOMPARE(w->contents().rowCount(), 6);
        // Selected row numbers are zero-based, so {0} is the first data row.
        QCOMPARE(w->StringGrid1->selectedRowNumbers(), QList<int>{0});
        // The status tip summarises the archive. The date and the reduction ratio vary, so only
        // the fixed parts are checked: the "Date : " prefix and the count of five files.
        QVERIFY2(w->StringGrid1->statusTip().contains(u" / 5 File(s) / Reduction : "_s),
                 qPrintable(w->StringGrid1->statusTip()));
        QVERIFY(w->StringGrid1->statusTip().startsWith(u"Date : "_s));
        // The default icon of the self-extractor: the first image of default.ico.
        QVERIFY(!w->Image2->pixmap().isNull());
        // The default icon shown has a single image, and it is the first of the images stored in
        // default.ico.
        QCOMPARE(icoImages(w->shownIcon()).size(), 1);
        QCOMPARE(icoImages(w->shownIcon()).first().data,
                 icoImages(readFile(ProgramFolder::findAsset(u"default.ico"_s))).first().data);
        // The design values of the options.
        QVERIFY(w->RbFile->isChecked() && w->RbAll->isChecked() && w->CbPathNames->isChecked() &&
                w->CbSubDir->isChecked() && w->CbRestorePath->isChecked() && w->CbEndMsg->isChecked() &&
                w->CbEndRestMsg->isChecked() && w->CbButtonOk->isChecked());
        // These options must start unticked. With GbMsgBox unchecked, the icon index field also
        // stays disabled.
        QVERIFY(!w->CbConfirmAdd->isChecked() && !w->CbOverwrite->isChecked() &&
                !w->CbConfirmDel->isChecked() && !w->GbMsgBox->isChecked() && !w->IconIndexEdit->isEnabled());
        QCOMPARE(w->ComboExtractPath->currentText(), u"C:\\"_s);
        QCOMPARE(w->ComboTitre->currentText(), u"My programm setup"_s);
        QCOMPARE(w->ComboDefDirExtr->currentText(), u"TEMP Dir user"_s);
        QCOMPARE(w->EdTxComp->text(), u"1"_s);
    }

    // The Help button opens a HelpWindow that is a child of the main window, so findChild reaches
    // it. The page it shows must end in "219.html", and no dialog may be asked.
    void helpOpensItsPage()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        QTest::mouseClick(w->BtHelp, Qt::LeftButton);
        auto* help = w->findChild<HelpWindow*>();
        QVERIFY(help && help->isVisible());
        QVERIFY2(help->browser()->source().toString().endsWith(u"219.html"_s),
                 qPrintable(help->browser()->source().toString()));
        QCOMPARE(m_fx->questions(), QStringList());
    }

    void commentIsTheArchiveHint()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        {
            // The comment is written through a separate ZipMaster. The inner scope destroys that
            // ZipMaster before the window opens the same file. A return of 0 from setZipComment is
            // taken as success.
            ZipMaster zip;
            zip.setFileName(archive);
            QCOMPARE(zip.setZipComment(u"Weekly copy"_s), 0);
        }
        auto w = open(u"-!"_s + archive);
        // The archive's comment replaces the "NO comment in this archive." hint that appears when
        // there is none.
        QCOMPARE(w->lb3dZipFileName->toolTip(), u"Weekly copy"_s);
    }

    void refusalsOnAnEmptyArchive()
    {
        // A 22-byte file made of the ZIP end-of-central-directory signature followed by 18 zero
        // bytes is a valid archive with no entries.
        writeFile(m_fx->c(u"empty.zip"_s), QByteArray("PK\x05\x06" + QByteArray(18, '\0')));
        auto w = open(u"-!C:\\empty.zip"_s);
        // An empty archive leaves the grid with only the totals row.
        QCOMPARE(w->contents().rowCount(), 1);
        // Each of the four commands must refuse with an OK-only error. LbTestZip is a label that
        // triggers the same test command as BtTest. The transcript keeps the order of the clicks.
        QTest::mouseClick(w->BtExtract, Qt::LeftButton);
        QTest::mouseClick(w->BtDel, Qt::LeftButton);
        QTest::mouseClick(w->BtTest, Qt::LeftButton);
        QTest::mouseClick(w->LbTestZip, Qt::LeftButton);
        QCOMPARE(m_fx->questions(),
                 (QStringList{ok(u"Error - no files to extract"_s), ok(u"Error - no files to delete"_s),
                              ok(u"Error - nothing to Test"_s), ok(u"Error - nothing to Test"_s)}));
    }

    void extractSelectedAfterASort()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        // "Before", first click: descending: e.bin, d.doc, c.txt, b.txt, a.txt.
        clickHeader(*w, ContentsModel::Before);
        // After the descending sort on "Before", rows 0 and 1 are e.bin and d.doc. A shift-click
        // from row 0 to row 1 selects exactly those two entries.
        clickRow(*w, 0);
        clickRow(*w, 1, Qt::ShiftModifier);
        QCOMPARE(w->StringGrid1->selectedRowNumbers(), (QList<int>{0, 1}));
        // Switching from "all" to "selected" makes the extraction use the grid selection.
        QTest::mouseClick(w->RbSelected, Qt::LeftButton);
        // The path is typed without a trailing backslash. destination() appends one, giving
        // "C:\out\".
        w->ComboExtractPath->setEditText(u"C:\\out"_s);
        QCOMPARE(w->destination(), u"C:\\out\\"_s);
        // One Yes is queued for the question the extraction asks. Only the final summary line is
        // checked.
        m_fx->answer({u"Yes"_s});
        QTest::mouseClick(w->BtExtract, Qt::LeftButton);
        // Only the two selected entries are written, and their stored folders are recreated under
        // the destination.
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)), (QStringList{u"Data/Sub/e.bin"_s, u"Data/d.doc"_s}));
        QCOMPARE(m_fx->questions().last(), ok(u"2 files extracted."_s));
    }

    void deleteWithTheTotalsRowSelected()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        // The last entry and the totals row: only the entry goes.
        const QString last = w->contents().storedName(4);
        // Rows 4 and 5 are selected. Row 5 is the totals row, which must be ignored, so the
        // deletion message reports one file.
        clickRow(*w, 4);
        clickRow(*w, 5, Qt::ShiftModifier);
        QTest::mouseClick(w->BtDel, Qt::LeftButton);
        // The process time varies, so only the part of the transcript line before it is compared.
        QVERIFY2(m_fx->questions().last().startsWith(u"ask|plain|OK|1 files deleted. Process time : "_s),
                 qPrintable(m_fx->questions().last()));
        QCOMPARE(w->contents().entryCount(), 4);
        // The engine's own list still holds the four remaining entries. Checking it against the
        // grid shows that the deletion removed one entry, not the whole archive.
        QVERIFY(!w->manager().engine().ZipContents().isEmpty());
        for (const ZipEntry& e : w->manager().contents())
            QVERIFY(e.FileName != last);
        // The totals row alone, and the keypad's minus key.
        clickRow(*w, 4);
        // With four entries left, row 4 is now the totals row.
        QVERIFY(w->contents().isTotalsRow(4));
        // The keypad minus key (Key_Minus with KeypadModifier) is the grid's delete shortcut. With
        // only the totals row selected, nothing can be deleted and an error is shown.
        QTest::keyClick(w->StringGrid1, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(m_fx->questions().last(), ok(u"Error - no files selected"_s));
        // The minus key typed in a text is a character, not a deletion.
        const qsizetype asked = m_fx->questions().size();
        // A checkable QGroupBox disables its children while unchecked. The group is checked here
        // so that EdMsgSfx accepts the key press at all.
        w->GbMsgBox->setChecked(true);
        w->EdMsgSfx->clear();
        QTest::keyClick(w->EdMsgSfx, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(w->EdMsgSfx->text(), u"-"_s);
        // The question count is unchanged, so the minus key typed in the text field triggered no
        // deletion.
        QCOMPARE(m_fx->questions().size(), asked);
        // With the confirmation on, No keeps the entries.
        w->CbConfirmDel->setChecked(true);
        clickRow(*w, 0);
        // Row 0 is selected, and the confirmation question is answered No, so the entry count must
        // stay at four.
        m_fx->answer({u"No"_s});
        QTest::keyClick(w->StringGrid1, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(m_fx->questions().last(),
                 askLine(u"confirmation"_s, u"Yes+No"_s, u"Delete selected file(s) ?"_s, u"No"_s));
        QCOMPARE(w->contents().entryCount(), 4);
    }

    // The message that ends an Add or a Delete is read over the new list, not the old one.
    void listIsCurrentWhenTheOperationsMessageShows()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        // The recording dialogs replace the fixture's answers for the rest of this test.
        // beforeAnswer runs before each question is answered. It records the grid's row count
        // minus the totals row, which is the number of entries visible while the message is up.
        auto* recording = new RecordingDialogs;
        installDialogs(recording);
        QList<int> rowsShown;
        recording->beforeAnswer = [&](const RecordingDialogs::Question&) {
            rowsShown.append(w->StringGrid1->model()->rowCount() - 1);
        };
        clickRow(*w, 0);
        // Deleting row 0 leaves four entries before the deletion message appears.
        QTest::mouseClick(w->BtDel, Qt::LeftButton);
        // A failed add (a file that is not there) says so over the list as it is.
        w->ZipAdd(u"C:\\src\\missing.txt"_s);
        writeFile(m_fx->c(u"src/new.txt"_s), "new");
        // With confirmation off, the successful add asks nothing.
        w->CbConfirmAdd->setChecked(false);
        w->ZipAdd(u"C:\\src\\new.txt"_s);
        // Exactly two texts are recorded: the deletion's message and the failed add's message.
        // Both appear over four entries, so rowsShown is {4, 4}. The successful add then brings
        // the count to five without recording a message.
        QCOMPARE(recording->texts().size(), 2);
        QVERIFY2(recording->texts().at(0).startsWith(u"1 files deleted."_s),
                 qPrintable(recording->texts().at(0)));
        QCOMPARE(rowsShown, (QList<int>{4, 4}));
        QCOMPARE(w->contents().entryCount(), 5);
    }

    void droppedFilesAreAddedOneByOne()
    {
        // The archive starts with one entry, so the four added items can be told apart from it.
        const QString archive = m_fx->makeArchive(u"a.zip"_s, {{u"first.txt"_s, "1"}});
        writeFile(m_fx->c(u"drop/one.txt"_s), "one");
        writeFile(m_fx->c(u"drop/two.txt"_s), "two");
        writeFile(m_fx->c(u"drop/three.txt"_s), "three");
        writeFile(m_fx->c(u"drop/folder/inner.txt"_s), "inner");
        auto w = open(u"-!"_s + archive);
        // With add confirmation on, each dropped item gets its own question, answered in the
        // queued order: one Yes, two No, three Yes, the folder Yes.
        w->CbConfirmAdd->setChecked(true);
        m_fx->answer({u"Yes"_s, u"No"_s, u"Yes"_s, u"Yes"_s});
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(m_fx->c(u"drop/one.txt"_s)),
                      QUrl::fromLocalFile(m_fx->c(u"drop/two.txt"_s)),
                      QUrl::fromLocalFile(m_fx->c(u"drop/three.txt"_s)),
                      QUrl::fromLocalFile(m_fx->c(u"drop/folder"_s))});
        // The drag-enter event must be accepted before the drop, as in a real drag.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        QVERIFY(drop.isAccepted());
        // QTRY_COMPARE keeps processing events until the four questions have been asked, in case
        // the adds continue after sendEvent returns.
        QTRY_COMPARE(m_fx->questions().size(), 4);
        // A dropped folder is described in its question as "folder\*.*". A file is described by
        // its own path.
        const auto compress = [](const QString& spec, const QString& answer) {
            return askLine(u"confirmation"_s, u"Yes+No"_s, u"Compress selected files ?[ "_s + spec + u" ]"_s,
                           answer);
        };
        QCOMPARE(m_fx->questions(), (QStringList{compress(u"C:\\drop\\one.txt"_s, u"Yes"_s),
                                                 compress(u"C:\\drop\\two.txt"_s, u"No"_s),
                                                 compress(u"C:\\drop\\three.txt"_s, u"Yes"_s),
                                                 compress(u"C:\\drop\\folder\\*.*"_s, u"Yes"_s)}));
        // Two entries were refused, so four remain: first, one, three and the folder's inner.txt.
        // The Files column shows the bare names, sorted ascending on the default arrow column.
        QTRY_COMPARE(w->contents().entryCount(), 4);
        QStringList names;
        for (int row = 0; row < 4; ++row)
            names.append(w->contents().cellText(row, ContentsModel::Files));
        QCOMPARE(names, (QStringList{u"first.txt"_s, u"inner.txt"_s, u"one.txt"_s, u"three.txt"_s}));
    }

    void headerClicksFlipTheDirection()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        const ArrowHeader* header = w->StringGrid1->arrowHeader();
        // The window starts sorted on column 0 in ascending order.
        QCOMPARE(header->arrowColumn(), 0);
        QCOMPARE(header->arrowOrder(), Qt::AscendingOrder);
        // Every header click flips a single direction, whichever column is clicked. Starting from
        // ascending, the clicks give descending, ascending, descending, ascending. The same rule
        // makes the first click on "Before" descending in extractSelectedAfterASort. The third
        // field of each tuple is the file expected in row 0 after that click.
        const QList<std::tuple<int, Qt::SortOrder, QString>> clicks{
            {ContentsModel::Files, Qt::DescendingOrder, u"e.bin"_s},
            {ContentsModel::After, Qt::AscendingOrder, u"a.txt"_s},
            {ContentsModel::After, Qt::DescendingOrder, u"e.bin"_s},
            {ContentsModel::Type, Qt::AscendingOrder, u"e.bin"_s}};
        for (const auto& [column, order, first] : clicks) {
            clickHeader(*w, column);
            QCOMPARE(w->contents().sortColumn(), column);
            QCOMPARE(w->contents().sortOrder(), order);
            QCOMPARE(header->arrowColumn(), column);
            QCOMPARE(header->arrowOrder(), order);
            QCOMPARE(w->contents().cellText(0, ContentsModel::Files), first);
            // Whatever the column or direction, the totals row stays last, at row 5.
            QCOMPARE(w->contents().cellText(5, ContentsModel::Files), u"Total"_s);
        }
    }

    void totalsRowIsDrawnBoldAndRed()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        clickHeader(*w, ContentsModel::Before); // after a sort too
        // The viewport is rendered into an image, and the test measures colour in it rather than
        // reading any style setting.
        const QImage shot = w->StringGrid1->viewport()->grab().toImage();
        // Counts strongly red pixels (red above 200, green and blue below 80) inside the Files
        // cell of the given row.
        const auto redPixels = [&](int row) {
            const QRect cell = w->StringGrid1->visualRect(w->contents().index(row, ContentsModel::Files));
            int red = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
                }
            return red;
        };
        // The totals row must contain red text, and an ordinary row (row 2) none at all.
        QVERIFY(redPixels(5) > 10);
        QCOMPARE(redPixels(2), 0);
        // The column's widest-text measure must leave room for "Total" drawn in the bold font, not
        // just in the grid's normal font.
        QFont bold = w->StringGrid1->font();
        bold.setBold(true);
        QVERIFY(w->StringGrid1->widestText(ContentsModel::Files) >=
                QFontMetrics(bold).horizontalAdvance(u"Total"_s));
    }

    void conversionsWithEachOptionAndMessageKind_data()
    {
        QTest::addColumn<QStringList>("ticked"); // objectNames of check boxes and groups to tick or untick
        QTest::addColumn<bool>("chooseProgram"); // double click on an entry first
        QTest::addColumn<QString>("folder");
        QTest::addColumn<unsigned>("options");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("overwrite");
        // Every row sets the message text to "Go". Whether it is stored, and with which prefix,
        // depends on the ticked boxes.
        const QString go = u"Go"_s;
        QTest::newRow("design values")
            << QStringList{} << false << u"C:\\Target\\"_s << SfxOption::AllowChanges << QString()
            << QString() << int(SfxOverwriteMode::Confirm);
        // Locking and automatic extraction replace AllowChanges with AutoRunWithBang. Unticking
        // the end message adds NoSuccessMessage.
        QTest::newRow("locked, automatic, no end message")
            << QStringList{u"CbLockOptions"_s, u"CbAutoExtract"_s, u"-CbEndRestMsg"_s} << false
            << u"C:\\Target\\"_s << (SfxOption::AutoRunWithBang | SfxOption::NoSuccessMessage) << QString()
            << QString() << int(SfxOverwriteMode::Confirm);
        QTest::newRow("message, Button Ok")
            << QStringList{u"GbMsgBox"_s} << false << u"C:\\Target\\"_s << SfxOption::AllowChanges << go
            << QString() << int(SfxOverwriteMode::Confirm);
        // The message kind is stored as a leading character: code 1 for OK/Cancel, code 2 for
        // Yes/No, and none for a plain OK button.
        QTest::newRow("message, Ok Cancel")
            << QStringList{u"GbMsgBox"_s, u"CbOkCancel"_s} << false << u"C:\\Target\\"_s
            << SfxOption::AllowChanges << (QChar(1) + go) << QString() << int(SfxOverwriteMode::Confirm);
        QTest::newRow("message, Yes No")
            << QStringList{u"GbMsgBox"_s, u"CbYesNo"_s} << false << u"C:\\Target\\"_s
            << SfxOption::AllowChanges << (QChar(2) + go) << QString() << int(SfxOverwriteMode::Confirm);
        // Ticking and then unticking Yes/No leaves no kind ticked, so the message is stored
        // without a prefix, just as with the OK button.
        QTest::newRow("message, none ticked")
            << QStringList{u"GbMsgBox"_s, u"CbYesNo"_s, u"-CbYesNo"_s} << false << u"C:\\Target\\"_s
            << SfxOption::AllowChanges << go << QString() << int(SfxOverwriteMode::Confirm);
        // The temporary-folder choice is stored as "><". The chosen program is stored in upper
        // case after the same marker. The overwrite box sets NeverAskOverwrite and the Always
        // overwrite mode.
        QTest::newRow("run a chosen file, overwrite, temporary folder")
            << QStringList{u"CbRunFile"_s, u"CbOverwriteOld"_s} << true << u"TEMP Dir user"_s
            << (SfxOption::AllowChanges | SfxOption::ConfirmCommandLine | SfxOption::NeverAskOverwrite)
            << QString() << u"><DATA\\SUB\\E.BIN"_s << int(SfxOverwriteMode::Always);
        // Running a file without choosing one still sets ConfirmCommandLine, but the stored
        // command line is empty.
        QTest::newRow("run without a choice") << QStringList{u"CbRunFile"_s} << false << u"C:\\Target\\"_s
                                              << (SfxOption::AllowChanges | SfxOption::ConfirmCommandLine)
                                              << QString() << QString() << int(SfxOverwriteMode::Confirm);
    }

    void conversionsWithEachOptionAndMessageKind()
    {
        QFETCH(QStringList, ticked);
        QFETCH(bool, chooseProgram);
        QFETCH(QString, folder);
        QFETCH(unsigned, options);
        QFETCH(QString, message);
        QFETCH(QString, command);
        QFETCH(int, overwrite);
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-&"_s + archive);
        w->ComboTitre->setEditText(u"Holiday pictures"_s);
        w->ComboDefDirExtr->setEditText(folder == u"TEMP Dir user"_s ? u"TEMP Dir user"_s : folder);
        w->EdMsgSfx->setText(u"Go"_s);
        for (const QString& name : ticked) {
            // A leading '-' in a name means untick. The prefix is removed before the object is
            // looked up by name.
            const bool on = !name.startsWith(u'-');
            QObject* control = w->findChild<QObject*>(on ? name : name.mid(1));
            QVERIFY2(control, qPrintable(name));
            // Group boxes are set directly. Check boxes are clicked 6 pixels from their left edge,
            // at half their height, so that the click lands on the indicator.
            if (auto* group = qobject_cast<QGroupBox*>(control))
                group->setChecked(on);
            else // on the box itself, as a user clicks it
                QTest::mouseClick(qobject_cast<QCheckBox*>(control), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(6, qobject_cast<QCheckBox*>(control)->height() / 2));
            if (auto* box = qobject_cast<QCheckBox*>(control))
                QCOMPARE(box->isChecked(), on);
        }
        if (chooseProgram) {
            clickHeader(*w, ContentsModel::Before); // e.bin first
            const QRect cell = w->StringGrid1->visualRect(w->contents().index(0, 0));
            // A double click: the press and release of the first click, then the second.
            QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(w->StringGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            // The double-clicked entry becomes the command line, with backslashes and in upper
            // case.
            QCOMPARE(w->EDCmdLn->text(), u"DATA\\SUB\\E.BIN"_s);
        }
        // The only question asked is whether to test the new program now, and it is answered No.
        m_fx->answer({u"No"_s});
        QTest::mouseClick(w->BtToExe, Qt::LeftButton);
        QCOMPARE(m_fx->questions(),
                 QStringList{askLine(u"confirmation"_s, u"Yes+No"_s,
                                     transcribed(ManagerTexts::testNowQuestion()), u"No"_s)});
        // After conversion, the window shows the program's path with an upper-case .EXE extension.
        QCOMPARE(w->lb3dZipFileName->text(), u"C:\\a.EXE"_s);
        // readSettings parses what the conversion embedded in a.exe. Every field is compared with
        // the row's expected value.
        const auto settings = SfxFormat::readSettings(m_fx->c(u"a.exe"_s));
        QVERIFY(settings.isOk());
        QCOMPARE(settings->caption, u"Holiday pictures"_s);
        QCOMPARE(settings->options, options);
        QCOMPARE(settings->message, message);
        QCOMPARE(settings->defaultFolder, folder == u"TEMP Dir user"_s ? u"><"_s : folder);
        QCOMPARE(settings->commandLine, command);
        QCOMPARE(int(settings->overwriteMode), overwrite);
        // The embedded icon must be exactly the bytes the window shows.
        QCOMPARE(settings->icon, w->shownIcon());
        QCOMPARE(w->contents().entryCount(), 5);

        // Back to a ZIP of the same name.
        QTest::mouseClick(w->BtToZip, Qt::LeftButton);
        // Converting back reports a plain information message. Its text starts with a space.
        QCOMPARE(m_fx->questions().last(), ok(u" ZIP format restauration done."_s, u"information"_s));
        QCOMPARE(w->lb3dZipFileName->text(), u"C:\\a.ZIP"_s);
        // The ZIP is recreated under the same base name, and the program is removed.
        QVERIFY(QFileInfo::exists(m_fx->c(u"a.zip"_s)));
        QVERIFY(!QFileInfo::exists(m_fx->c(u"a.exe"_s)));
    }

    void addButtonTakesAFileOrAFolder()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, {{u"first.txt"_s, "1"}});
        writeFile(m_fx->c(u"more/one.txt"_s), "one");
        writeFile(m_fx->c(u"more/deep/two.txt"_s), "two");
        auto w = open(u"-!"_s + archive);
        // The compression level set here must reach the engine, which is checked later through
        // AddCompLevel.
        w->UpTxComp->setValue(9);
        // The answers are consumed in order: a file for the first Add, a folder for the second,
        // and a cancel for the third.
        m_fx->answer({u"path:C:\\more\\one.txt"_s, u"path:C:\\more"_s, u"cancel"_s});
        // With RbFile, the default, Add opens a file chooser.
        QTest::mouseClick(w->BtAdd, Qt::LeftButton);
        QCOMPARE(w->contents().entryCount(), 2);
        // RbDir switches Add to a folder chooser.
        QTest::mouseClick(w->RbDir, Qt::LeftButton);
        QTest::mouseClick(w->BtAdd, Qt::LeftButton);
        QCOMPARE(w->contents().entryCount(), 3);     // one.txt again (updated), deep/two.txt
        QTest::mouseClick(w->BtAdd, Qt::LeftButton); // cancelled: nothing
        QCOMPARE(w->contents().entryCount(), 3);
        QStringList names;
        for (const ZipEntry& e : w->manager().contents())
            names.append(e.FileName);
        names.sort();
        // Stored names keep their folders relative to C:\, so one.txt appears only once as
        // "more/one.txt".
        QCOMPARE(names, (QStringList{u"first.txt"_s, u"more/deep/two.txt"_s, u"more/one.txt"_s}));
        QCOMPARE(w->manager().engine().AddCompLevel(), 9);
        const QStringList asked = m_fx->questions();
        QCOMPARE(asked.size(), 3);
        // The file chooser's transcript line is checked only up to its title.
        QVERIFY2(asked[0].startsWith(u"ask|open|OK+Cancel|Choose a file or a directory"_s),
                 qPrintable(asked[0]));
        // The folder chooser has no text, and its answer appears in the line.
        QCOMPARE(asked[1], askLine(u"folder"_s, u"OK+Cancel"_s, QString(), u"path:C:\\more"_s));
    }

    void explorerOpensOnTheDestinationAfterExtraction()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        w->ComboExtractPath->setEditText(u"C:\\out\\"_s);
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        w->CbOpenExplorer->setChecked(true);
        // With the end message off, the extraction asks nothing. Opening the explorer is recorded
        // as an action, not as a question.
        w->CbEndMsg->setChecked(false);
        QTest::mouseClick(w->BtExtract, Qt::LeftButton);
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)).size(), 5);
        QCOMPARE(m_fx->questions(), QStringList());
        // actionsIn keeps only the transcript's "explore" actions. There must be exactly one,
        // carrying the destination folder.
        QCOMPARE(actionsIn(m_fx->box.transcript(), u"explore"_s), QStringList{u"act|explore|C:\\out\\"_s});
    }

    void conversionQuestionsAndTheBasePath()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        // An existing a.exe forces the first conversion to ask about overwriting it.
        writeFile(m_fx->c(u"a.exe"_s), "an older program");
        auto w = open(u"-&"_s + archive);
        m_fx->answer({u"Yes"_s, u"No"_s, u"Yes"_s, u"No"_s, u"Yes"_s, u"No"_s});
        QTest::mouseClick(w->BtToExe, Qt::LeftButton); // replaces a.exe
        QTest::mouseClick(w->BtToZip, Qt::LeftButton); // the base path: a.zip again
        // The restore to ZIP removed a.exe, so this second conversion asks only the test-now
        // question.
        QTest::mouseClick(w->BtToExe, Qt::LeftButton); // a second time from the ZIP
        QCOMPARE(w->lb3dZipFileName->text(), u"C:\\a.EXE"_s);
        const auto overwrite = [](const QString& path, const QString& answer) {
            return askLine(u"confirmation"_s, u"Yes+No"_s,
                           u"[ "_s + path + u" ] already exist. Do you want to overwrite ?"_s, answer);
        };
        const QString test =
            askLine(u"confirmation"_s, u"Yes+No"_s, transcribed(ManagerTexts::testNowQuestion()), u"No"_s);
        // Four dialogs in order: the overwrite (Yes), test now (No), the restore notice, and test
        // now again (No).
        QCOMPARE(m_fx->questions(),
                 (QStringList{overwrite(u"C:\\a.exe"_s, u"Yes"_s), test,
                              ok(u" ZIP format restauration done."_s, u"information"_s), test}));
        QVERIFY(QFileInfo(m_fx->c(u"a.exe"_s)).isExecutable());
        QVERIFY(!QFileInfo::exists(m_fx->c(u"a.zip"_s)));
        // ">> ZIP" of a program whose ZIP is there asks first; No changes nothing.
        writeFile(m_fx->c(u"a.zip"_s), "someone's zip");
        m_fx->answer({u"No"_s});
        // The ZIP already exists, so the restore asks first. Answering No leaves the foreign file,
        // the window's path and the entries unchanged.
        QTest::mouseClick(w->BtToZip, Qt::LeftButton);
        QCOMPARE(m_fx->questions().last(), overwrite(u"C:\\a.zip"_s, u"No"_s));
        QCOMPARE(readFile(m_fx->c(u"a.zip"_s)), "someone's zip");
        QCOMPARE(w->lb3dZipFileName->text(), u"C:\\a.EXE"_s);
        QCOMPARE(w->contents().entryCount(), 5);
    }

    void lowerCaseProgramIsConvertedWithoutTheZip()
    {
        const QString archive = m_fx->makeArchive(u"prog.zip"_s, fiveFiles());
        {
            ZipMaster zip;
            zip.setFileName(archive);
            // A ZipMaster conversion that returns 0 turns prog.zip into prog.exe before the window
            // opens.
            QCOMPARE(zip.ConvertSFX(), 0);
        }
        // The window is opened on the program itself, by its lower-case name.
        auto w = open(u"-&C:\\prog.exe"_s);
        QCOMPARE(w->contents().entryCount(), 5);
        w->ComboTitre->setEditText(u"Again"_s);
        m_fx->answer({u"Yes"_s, u"No"_s});
        QTest::mouseClick(w->BtToExe, Qt::LeftButton);
        // Converting the opened program rewrites the same file, so the first question is whether
        // to overwrite it.
        QCOMPARE(m_fx->questions().first(),
                 askLine(u"confirmation"_s, u"Yes+No"_s,
                         u"[ C:\\prog.exe ] already exist. Do you want to overwrite ?"_s, u"Yes"_s));
        // The embedded caption is replaced, no prog.zip is left behind, and the label keeps the
        // upper-case .EXE form.
        QCOMPARE(SfxFormat::readSettings(m_fx->c(u"prog.exe"_s))->caption, u"Again"_s);
        QVERIFY(!QFileInfo::exists(m_fx->c(u"prog.zip"_s)));
        QCOMPARE(w->lb3dZipFileName->text(), u"C:\\prog.EXE"_s);
        QCOMPARE(w->contents().entryCount(), 5);
    }

    void iconChoiceAndIndexWrapping()
    {
        // A library with two icon groups made of default.ico's own images.
        const QList<Image> images = icoImages(readFile(ProgramFolder::findAsset(u"default.ico"_s)));
        QCOMPARE(images.size(), 3);
        // The library holds the three images as type-3 icon resources with ids 1 to 3. It has two
        // type-14 group resources: group 1 lists images 1 and 2, and group 2 lists image 3. Each
        // group entry pairs an image width with an image id.
        const QByteArray library = program({{3, 1, images[0].data},
                                            {3, 2, images[1].data},
                                            {3, 3, images[2].data},
                                            {14, 1, group({{images[0].width, 1}, {images[1].width, 2}})},
                                            {14, 2, group({{images[2].width, 3}})}},
                                           false);
        writeFile(m_fx->c(u"icons/lib.dll"_s), library);
        // The .ico file holds a single image, images[1], so the test can tell it apart from both
        // groups.
        writeFile(m_fx->c(u"icons/one.ico"_s), iconFile({images[1]}));
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-&"_s + archive);

        // One chosen path is queued for each icon browse.
        m_fx->answer({u"path:C:\\icons\\lib.dll"_s, u"path:C:\\icons\\one.ico"_s});
        QTest::mouseClick(w->BtBrowseIcon, Qt::LeftButton);
        QCOMPARE(w->IconEdit->text(), u"C:\\icons\\lib.dll"_s);
        // A library has several icons, so choosing one enables the index controls. Index 0 shows
        // the first group's two images.
        QVERIFY(w->IconIndexEdit->isEnabled() && w->IconIndexUD->isEnabled());
        QCOMPARE(icoImages(w->shownIcon()).size(), 2);
        QVERIFY(!w->Image2->pixmap().isNull());

        // Index 1 shows the second group, whose only image is images[2].
        w->IconIndexUD->stepUp();
        QCOMPARE(w->IconIndexEdit->text(), u"1"_s);
        QCOMPARE(icoImages(w->shownIcon()).size(), 1);
        QCOMPARE(icoImages(w->shownIcon()).first().data, images[2].data);
        // No third group: nothing shown, and nothing given to the self-extractor.
        w->IconIndexUD->stepUp();
        QVERIFY(w->Image2->pixmap().isNull());
        QVERIFY(w->shownIcon().isEmpty());
        // Past 32767 the index wraps to 0.
        w->IconIndexUD->setValue(32767);
        // Stepping up from 32767 wraps the index to 0, so the two-image first group is shown
        // again.
        w->IconIndexUD->stepUp();
        QCOMPARE(w->IconIndexEdit->text(), u"0"_s);
        QCOMPARE(icoImages(w->shownIcon()).size(), 2);
        QVERIFY(!w->Image2->pixmap().isNull());

        // An icon file is its own icon: index 0, the index greyed.
        QTest::mouseClick(w->BtBrowseIcon, Qt::LeftButton);
        QCOMPARE(w->IconEdit->text(), u"C:\\icons\\one.ico"_s);
        QVERIFY(!w->IconIndexEdit->isEnabled() && !w->IconIndexUD->isEnabled());
        QCOMPARE(w->IconIndexEdit->text(), u"0"_s);
        QCOMPARE(icoImages(w->shownIcon()).first().data, images[1].data);
        // Exactly two file choosers were opened, one per browse.
        QCOMPARE(m_fx->box.transcript().filter(u"ask|open|"_s).size(), 2);

        // "DEFAULT.ICO" comes back to the default icon; the conversion takes what is shown.
        QTest::mouseClick(w->LbDefaultIco, Qt::LeftButton);
        QCOMPARE(icoImages(w->shownIcon()).first().data, images[0].data);
        m_fx->answer({u"No"_s});
        QTest::mouseClick(w->BtToExe, Qt::LeftButton);
        // The conversion embeds the icon currently shown, here the default one restored by the
        // label click.
        QCOMPARE(SfxFormat::readSettings(m_fx->c(u"a.exe"_s))->icon, w->shownIcon());
    }

    void settingsWrittenWhenToggledAndAtQuit()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        {
            auto w = open(u"-!"_s + archive);
            // Each menu toggle saves its setting immediately. Hiding the Rate column writes mt=1
            // before the window closes.
            w->MnHideRate->trigger();
            QVERIFY(w->StringGrid1->isColumnHidden(ContentsModel::Rate));
            QVERIFY(settingsText().contains(u"mt=1"_s));
            // Toggling "always on top" off writes ftop=0 at once.
            w->MnAlwaysOnTop->trigger();
            QVERIFY(settingsText().contains(u"ftop=0"_s));
            w->MnHideRate->trigger();
            QVERIFY(!w->StringGrid1->isColumnHidden(ContentsModel::Rate));
            // Showing the column again must give it a non-zero width as well as unhiding it.
            QVERIFY(w->StringGrid1->columnWidth(ContentsModel::Rate) > 0);
            QVERIFY(settingsText().contains(u"mt=0"_s));
            // Hiding the Date column is saved as md=1, which the second window reads back.
            w->MnHideDates->trigger();
            // The system's close button writes nothing more.
            w->UpTxComp->setValue(7);
            w->close();
            // The close button did not save the compression level, so no "level=" key exists yet.
            QVERIFY(!settingsText().contains(u"level="_s));
        }
        {
            // The reopened window restores the toggled settings. The level is back to 1 because
            // closing did not save 7.
            auto w = open(u"-!"_s + archive);
            QVERIFY(w->StringGrid1->isColumnHidden(ContentsModel::Date));
            QVERIFY(!w->MnAlwaysOnTop->isChecked());
            QCOMPARE(w->UpTxComp->value(), 1);
            w->UpTxComp->setValue(6);
            w->CbEndMsg->setChecked(false);
            w->ComboExtractPath->setEditText(u"C:\\Restored\\"_s);
            // Pressing Return in the combo enters the typed folder into its history, which is
            // saved as n0 under [HistoryExtrDir].
            QTest::keyClick(w->ComboExtractPath, Qt::Key_Return);
            // Esc quits and writes the settings and histories.
            QSignalSpy closed(w.get(), &TMainForm::closed);
            QTest::keyClick(w->StringGrid1, Qt::Key_Escape);
            QCOMPARE(closed.size(), 1);
        }
        // Escape saved the level, the message and explorer options, the column state, the window
        // width and the three histories.
        const QString text = settingsText();
        for (const QString& line :
             {u"level=6"_s, u"msgextr=0"_s, u"exploextr=0"_s, u"md=1"_s, u"width="_s, u"[HistoryExtrDir]"_s,
              u"n0=C:\\Restored\\"_s, u"[titres]"_s, u"[HistoryDefExtrDir]"_s})
            QVERIFY2(text.contains(line), qPrintable(line + u"\n"_s + text));
        // A third window must read back the level, the unticked end message and the restored
        // folder.
        auto w = open(u"-!"_s + archive);
        QCOMPARE(w->UpTxComp->value(), 6);
        QVERIFY(!w->CbEndMsg->isChecked());
        QCOMPARE(w->ComboExtractPath->currentText(), u"C:\\Restored\\"_s);
    }

    void folderCombosTakePathKeysOnly()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        // focusAsByClick returns the widget that actually takes the focus when the combo is
        // clicked. Text is typed into that widget key by key.
        QWidget* target = focusAsByClick(*w, w->ComboExtractPath);
        QVERIFY(target);
        w->ComboExtractPath->setEditText(QString());
        // '?' and '|' are refused as path characters, while '~' and digits are kept. So
        // "D:\a?b|c~1" becomes "D:\abc~1".
        typeText(target, u"D:\\a?b|c~1"_s);
        QCOMPARE(w->ComboExtractPath->currentText(), u"D:\\abc~1"_s);
        QCOMPARE(w->destination(), u"D:\\abc~1\\"_s);
        // "-" empties the history; "..." without a choice gives C:\.
        QTest::mouseClick(w->BtDelHistExtr, Qt::LeftButton);
        QCOMPARE(w->ComboExtractPath->count(), 1);
        QCOMPARE(w->ComboExtractPath->currentText(), u"C:\\"_s);
        // The folder is answered without a trailing backslash. The combo and destination() both
        // end with one.
        m_fx->answer({u"path:C:\\src"_s});
        QTest::mouseClick(w->BtBrowseExtr, Qt::LeftButton);
        QCOMPARE(w->ComboExtractPath->currentText(), u"C:\\src\\"_s);
        QCOMPARE(w->destination(), u"C:\\src\\"_s);
        // No answer is left in the queue, so the chooser counts as cancelled and the
        // default-folder combo shows C:\.
        QTest::mouseClick(w->BtBrowseDefDir, Qt::LeftButton); // no answer left: cancelled
        QCOMPARE(w->ComboDefDirExtr->currentText(), u"C:\\"_s);
    }

    void escapeDuringLongWorkAsksBeforeStopping()
    {
        // The archive holds one 8 MiB entry, so the extraction reports progress while it runs.
        const QString archive = m_fx->makeArchive(u"big.zip"_s, {{u"big.bin"_s, randomBytes(8 << 20, 9)}});
        auto w = open(u"-!"_s + archive);
        w->ComboExtractPath->setEditText(u"C:\\out\\"_s);
        QDir(m_fx->c(u"out"_s)).mkpath(u"."_s);
        m_fx->answer({u"No"_s, u"Yes"_s});
        // The work waits at its first block until the window has been used meanwhile.
        QSemaphore gate;
        bool barShown = false;
        int asked = -1;
        bool once = false;
        connect(
            &w->manager().engine(), &ZipMaster::OnProgress, w.get(),
            [&](int kind, const QString&, qint64) {
                // Only the first ProgressUpdate is handled. The once flag stops later updates from
                // queueing the lambda again.
                if (kind != ZipMaster::ProgressUpdate || once)
                    return;
                once = true;
                QMetaObject::invokeMethod(
                    w.get(),
                    [&] {
                        // The progress bar must be visible while the work runs.
                        barShown = w->ProgressBar1->isVisible();
                        // Another command is refused while the work runs.
                        QTest::mouseClick(w->BtTest, Qt::LeftButton);
                        // Zero questions at this point shows the refused Test command asked
                        // nothing.
                        asked = static_cast<int>(m_fx->questions().size());
                        QTest::keyClick(w->StringGrid1, Qt::Key_Escape); // No: goes on
                        QTest::keyClick(w->StringGrid1, Qt::Key_Escape); // Yes: stops
                        // Closing during the work asks the stop question a third time. It is
                        // answered No in the transcript, so the window stays open.
                        w->close();                                      // refused: asks again
                        gate.release();
                    },
                    Qt::QueuedConnection);
                gate.acquire();
            },
            Qt::DirectConnection);
        // The click returns only when the extraction has ended, here by being stopped.
        QTest::mouseClick(w->BtExtract, Qt::LeftButton);
        QVERIFY(barShown);
        QCOMPARE(asked, 0);
        QVERIFY(!w->ProgressBar1->isVisible());
        const QString stop = ManagerTexts::stopQuestion();
        // The three stop questions (No, Yes, No) are followed by the notice that the work was
        // stopped.
        QCOMPARE(m_fx->questions(), (QStringList{askLine(u"warning"_s, u"Yes+No"_s, stop, u"No"_s),
                                                 askLine(u"warning"_s, u"Yes+No"_s, stop, u"Yes"_s),
                                                 askLine(u"warning"_s, u"Yes+No"_s, stop, u"No"_s),
                                                 ok(ManagerTexts::stopped(), u"information"_s)}));
        // The stopped extraction leaves no output file, and the refused close leaves the window
        // visible.
        QVERIFY(!QFileInfo::exists(m_fx->c(u"out/big.bin"_s)));
        QVERIFY(w->isVisible());
    }

    void noTextIsCut_data()
    {
        // A scale of 1.25 enlarges the application font as a 120-dpi screen would compared with 96
        // dpi.
        QTest::addColumn<qreal>("scale");
        QTest::newRow("96 dpi") << 1.0;
        QTest::newRow("120 dpi") << 1.25;
    }

    void noTextIsCut()
    {
        QFETCH(qreal, scale);
        // The application font is restored before the check, so a failing run does not pass the
        // larger font on to later tests.
        const QFont original = QApplication::font();
        QFont font = original;
        font.setPointSizeF(original.pointSizeF() * scale);
        QApplication::setFont(font);
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-!"_s + archive);
        QStringList cut;
        // Each page is made current and events are processed, so its widgets are laid out before
        // clippedTexts inspects them.
        for (int page = 0; page < w->PageControl1->count(); ++page) {
            w->PageControl1->setCurrentIndex(page);
            QApplication::processEvents();
            cut += clippedTexts(w.get());
        }
        QApplication::setFont(original);
        // Widgets outside the tab pages are checked once per page, so their cut texts are reduced
        // to one entry each.
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // ------------------------------------------------------------------------- End to end

    void madeProgramExtractsInAConsole()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-&"_s + archive);
        // The default folder is the temporary folder, so the program extracts into whatever TMPDIR
        // points to.
        QCOMPARE(w->ComboDefDirExtr->currentText(), u"TEMP Dir user"_s);
        m_fx->answer({u"No"_s});
        QTest::mouseClick(w->BtToExe, Qt::LeftButton);
        const QString program = m_fx->c(u"a.exe"_s);
        QVERIFY(QFileInfo(program).isExecutable());

        const QString temporary = m_fx->box.makeFolder(u"tmp"_s);
        // The program runs headless with --console, in an unattended environment whose TMPDIR is a
        // fresh sandbox folder, from the sandbox root.
        const ProgramRun run = runProgram(program, {u"--console"_s},
                                          ProgramEnvironment().unattended().set(u"TMPDIR"_s, temporary),
                                          RunOptions().in(m_fx->box.path()));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errText() + run.outText()));
        // All five entries are extracted with their folders, listed in case-sensitive sorted
        // order.
        QCOMPARE(filesBelow(temporary), (QStringList{u"Data/Sub/e.bin"_s, u"Data/c.txt"_s, u"Data/d.doc"_s,
                                                     u"a.txt"_s, u"b.txt"_s}));
        // The largest entry must match the bytes it was made from.
        QCOMPARE(readFile(temporary + u"/Data/Sub/e.bin"_s), randomBytes(5000, 5));
    }

    // The add-on's entry: the window runs as the application's main window until Quit, for
    // "-!" (extract) and "-&" (to a program) alike.
    void entryPointRunsTheWindowUntilQuit()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        // Queues a lambda that runs once runArchiveManager's event loop starts. It finds the
        // visible, exposed TMainForm, lets the test use it, and clicks Quit. If no such window
        // exists, it exits the loop with 99. runWith returns -1 unless a window was used, so a
        // missing window cannot pass as exit code 0.
        const auto runWith = [](const QString& argument, const std::function<void(TMainForm&)>& use) {
            bool used = false;
            QTimer::singleShot(0, qApp, [&] {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    auto* form = qobject_cast<TMainForm*>(top);
                    if (form && form->isVisible() && QTest::qWaitForWindowExposed(form)) {
                        used = true;
                        use(*form);
                        QTest::mouseClick(form->BtQuit, Qt::LeftButton);
                        return;
                    }
                }
                QCoreApplication::exit(99);
            });
            // runArchiveManager runs the event loop until Quit ends it and returns the loop's exit
            // code.
            const int code = runArchiveManager(argument);
            return used ? code : -1;
        };

        // "-!": the two largest entries after a sort on "Before", extracted.
        const int extracted = runWith(u"-!"_s + archive, [&](TMainForm& w) {
            clickHeader(w, ContentsModel::Before);
            clickRow(w, 0);
            clickRow(w, 1, Qt::ShiftModifier);
            QTest::mouseClick(w.RbSelected, Qt::LeftButton);
            w.ComboExtractPath->setEditText(u"C:\\out"_s);
            m_fx->answer({u"Yes"_s});
            QTest::mouseClick(w.BtExtract, Qt::LeftButton);
        });
        // Quit ends the loop with 0, and only the two largest entries were extracted.
        QCOMPARE(extracted, 0);
        QCOMPARE(filesBelow(m_fx->c(u"out"_s)), (QStringList{u"Data/Sub/e.bin"_s, u"Data/d.doc"_s}));

        // "-&": >> EXE, no test now; the program extracts headless in its console mode.
        const int converted = runWith(u"-&"_s + archive, [&](TMainForm& w) {
            m_fx->answer({u"No"_s});
            QTest::mouseClick(w.BtToExe, Qt::LeftButton);
        });
        QCOMPARE(converted, 0);
        // A fresh temporary folder is used, so only this program's output is counted.
        const QString temporary = m_fx->box.makeFolder(u"tmp"_s);
        const ProgramRun run = runProgram(m_fx->c(u"a.exe"_s), {u"--console"_s},
                                          ProgramEnvironment().unattended().set(u"TMPDIR"_s, temporary),
                                          RunOptions().in(m_fx->box.path()));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errText() + run.outText()));
        QCOMPARE(filesBelow(temporary).size(), 5);
        QCOMPARE(readFile(temporary + u"/Data/d.doc"_s), randomBytes(4000, 4));
    }

    void makeATestNowRunsTheProgramAndWaits()
    {
        const QString archive = m_fx->makeArchive(u"a.zip"_s, fiveFiles());
        auto w = open(u"-&"_s + archive);
        const QString temporary = m_fx->box.makeFolder(u"tmp"_s);
        // TMPDIR is saved and restored around the conversion, because the program tested now
        // extracts into it and later tests must see the old value.
        const QString tmpdir = qEnvironmentVariable("TMPDIR");
        setEnv("TMPDIR", temporary);
        // Answering Yes to test now runs the new program. The transcript must show exactly one
        // run, naming a.exe.
        m_fx->answer({u"Yes"_s});
        QTest::mouseClick(w->BtToExe, Qt::LeftButton);
        setEnv("TMPDIR", tmpdir);
        const QStringList runs = actionsIn(m_fx->box.transcript(), u"run"_s);
        QCOMPARE(runs.size(), 1);
        QVERIFY2(runs.first().contains(u"a.exe"_s, Qt::CaseInsensitive), qPrintable(runs.first()));
        // It ran to its end before the window went on: its files are there.
        QCOMPARE(filesBelow(temporary).size(), 5);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
