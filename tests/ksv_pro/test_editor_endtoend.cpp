// End to end: a query is built with the editor's own windows (a new query on the first page, the
// file selection dialog, Save as) and run by the real kestrave executable; the archive holds the
// chosen entries with their flags and leaves the exclusions out.
#include "HemisphereButton.h"
#include "KsvProTestSupport.h"
#include "ScheduleGroup.h"
#include "TAddForm.h"
#include "TKsvProForm1.h"
#include "ZipMaster.h"
#include "support/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

class TestEditorEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void builtQueryIsRunByKestrave();
};

void TestEditorEndToEnd::builtQueryIsRunByKestrave()
{
    EditorMachine m;
    for (const char* file : {"Data/a.txt", "Data/b.tmp", "Data/Sub/c.txt", "Data/Sub/d.tmp",
                             "Other/single.txt", "Other/left.txt"})
        QVERIFY(writeFile(m.c(QString::fromLatin1(file)), QByteArray(file).repeated(20)));
    // The run closes itself a second after it ends.
    QVERIFY(writeFile(m.settings(), "[general]\r\ntimeoutsec=1\r\n"));

    {
        TKsvProForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const TKsvProForm1Controls& ui = form.controls();

        // A new query: name, target, no update, a schedule.
        ui.PageControl1->setCurrentWidget(ui.TabAdd);
        ui.EdArchiveName->selectAll();
        QTest::keyClicks(ui.EdArchiveName, u"Built"_s);
        ui.ComboPath->setFocus();
        ui.ComboPath->lineEdit()->selectAll();
        QTest::keyClicks(ui.ComboPath, u"E:\\Out\\"_s);
        QTest::mouseClick(ui.CBUpdateZip, Qt::LeftButton);
        ui.GbSchedule->setChecked(true);
        emit ui.GbSchedule->clicked(true);

        // What to save: C:\Data\*.* with path names and sub-folders, the single file
        // C:\Other\single.txt; what to leave out: C:\Data\*.tmp.
        // The dialog always closes, so a failed step fails the test instead of blocking it.
        bool picked = false;
        whenModalShows<TAddForm>([&picked](TAddForm* files) {
            if (files->setFolder(u"C:\\Data\\"_s)) {
                files->CbPath->setChecked(true);
                files->CbSubDir->setChecked(true);
                files->AddFileBut->click();
                files->ComboWildCar->setEditText(u"*.tmp"_s);
                files->ExcluBttn->click();
                files->ComboWildCar->setEditText(u"*.*"_s);
            }
            if (files->setFolder(u"C:\\Other\\"_s)) {
                const QList<QListWidgetItem*> single =
                    files->FileListBox1->findItems(u"single.txt"_s, Qt::MatchExactly);
                if (single.size() == 1) {
                    single.first()->setSelected(true);
                    files->AddFileBut->click();
                    picked = true;
                }
            }
            files->Button3->click();
        });
        QTest::mouseClick(ui.Bttn3dAddForm, Qt::LeftButton, {}, ui.Bttn3dAddForm->rect().center());
        QVERIFY(picked);
        QCOMPARE(form.addForm()->SelectedList11->count(), 2);

        // Save as, creating the target folder.
        m.setScript({u"path:C:\\Kestrave\\Ksv\\built.ksv"_s, u"Yes"_s, u"OK"_s});
        QVERIFY(form.Bttn3dAddClick());
        QVERIFY(!form.isModified());
        QVERIFY(form.close());
    }
    const QByteArray saved = readFile(m.query(u"built.ksv"_s));
    QVERIFY2(saved.contains(
                 "[add]\r\n1=C:\\Data\\*.*<>11\r\n2=C:\\Other\\single.txt\r\n[exc]\r\n1=C:\\Data\\*.tmp\r\n"),
             saved.constData());

    // The runner, with the query file, unattended.
    const ProgramRun run = runProgram(programPath(u"kestrave"_s), {u"C:\\Kestrave\\Ksv\\built.ksv"_s},
                                      m.sandbox()
                                          .programEnvironment()
                                          .home(m.c(u"Kestrave"_s))
                                          .now(u"2026-03-07T14:03:05"_s)
                                          .unset(u"KESTRAVE_SCRIPT"_s));
    QCOMPARE(run.exitCode, 0);

    // The runner upper-cases the destination, which finds the folder the editor made; the date
    // prefix is today's (day first).
    const QString archive = m.root() + u"/e/Out/0703Built.zip"_s;
    QVERIFY2(QFileInfo::exists(archive),
             qPrintable(QString::fromUtf8(readFile(m.c(u"Kestrave/kestrave.log"_s)))));
    ZipMaster zip;
    zip.setFileName(archive);
    QStringList names;
    for (const ZipEntry& entry : zip.ZipContents())
        names << entry.FileName;
    names.sort();
    QCOMPARE(names, (QStringList{u"Data/Sub/c.txt"_s, u"Data/a.txt"_s, u"Other/single.txt"_s}));
}

QTEST_MAIN(TestEditorEndToEnd)
#include "test_editor_endtoend.moc"
