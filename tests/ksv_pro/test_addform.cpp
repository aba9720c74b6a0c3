// The file selection dialog, in process on the offscreen platform: folders in DOS form, the
// file list and its mask, "Save =>", "Ignore =>", "Remove <==", "Sort list", the flag boxes and
// the hints that follow the clicks, the filter history.
#include "AddFormTexts.h"
#include "Hints.h"
#include "IniDocument.h"
#include "KsvProTestSupport.h"
#include "TAddForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

namespace {

QStringList texts(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void clickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(list->item(row)).center());
}

} // namespace

class TestAddForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void foldersAndTheFileList();
    void saveButton();
    void ignoreButton();
    void sortingKeepsPairs();
    void flagBoxes();
    void clicksShowFlagsAndHints();
    void removeWithNothingSelected();
    void filterHistory();

private:
    void setFilter(const QString& mask);

    std::unique_ptr<EditorMachine> m;
    std::unique_ptr<TAddForm> form;
};

void TestAddForm::init()
{
    m = std::make_unique<EditorMachine>();
    for (const char* file : {"Data/a.txt", "Data/b.DOC", "Data/x.tmp", "Data/Sub/c.txt"})
        QVERIFY(writeFile(m->c(QString::fromLatin1(file)), "data"));
    QDir().mkpath(m->c(u"Data/Empty"_s));
    form = std::make_unique<TAddForm>(m->settings());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(form->setFolder(u"C:\\Data\\"_s));
}

void TestAddForm::cleanup()
{
    form.reset();
    m.reset();
}

void TestAddForm::setFilter(const QString& mask)
{
    form->ComboWildCar->setEditText(mask);
}

void TestAddForm::foldersAndTheFileList()
{
    QCOMPARE(form->windowTitle(), u"Files to save and/or to exclude"_s);
    QCOMPARE(form->folder(), u"C:\\Data\\"_s);
    QCOMPARE(form->mask(), u"*.*"_s);
    QCOMPARE(texts(form->FileListBox1), (QStringList{u"a.txt"_s, u"b.DOC"_s, u"x.tmp"_s}));
    QCOMPARE(Hints::of(form->AddFileBut), u"Add : C:\\Data\\*.*"_s);

    // The mask is honoured without regard to case; several masks are separated by ";".
    setFilter(u"*.doc"_s);
    QCOMPARE(texts(form->FileListBox1), QStringList{u"b.DOC"_s});
    QCOMPARE(Hints::of(form->AddFileBut), u"Save : C:\\Data\\*.doc"_s);
    QCOMPARE(Hints::of(form->ExcluBttn), u"Exclude : C:\\Data\\*.doc"_s);
    setFilter(u"*.txt;*.TMP"_s);
    QCOMPARE(texts(form->FileListBox1), (QStringList{u"a.txt"_s, u"x.tmp"_s}));

    // A folder below, the drive's root; each reported with one trailing backslash.
    QVERIFY(form->setFolder(u"c:\\data\\sub"_s));
    QCOMPARE(form->folder(), u"C:\\Data\\Sub\\"_s);
    QCOMPARE(texts(form->FileListBox1), QStringList{u"c.txt"_s});
    QCOMPARE(Hints::of(form->AddFileBut), u"Add : C:\\Data\\Sub\\*.txt;*.TMP"_s);
    QVERIFY(form->setFolder(u"C:\\"_s));
    QCOMPARE(form->folder(), u"C:\\"_s);
    QVERIFY(!form->setFolder(u"C:\\NoSuchFolder\\"_s));

    // A click in the file list switches the buttons' hints.
    QVERIFY(form->setFolder(u"C:\\Data\\"_s));
    clickRow(form->FileListBox1, 0);
    QCOMPARE(Hints::of(form->AddFileBut), u"Backup selected files."_s);
    QCOMPARE(Hints::of(form->ExcluBttn), u"DO NOT Backup selected files."_s);
}

void TestAddForm::saveButton()
{
    form->AddFileBut->click();
    form->AddFileBut->click(); // the same folder and filter: one entry
    form->CbPath->setChecked(false);
    setFilter(u"*.doc"_s);
    form->AddFileBut->click(); // another filter: a second one, with the boxes' flags
    QCOMPARE(texts(form->SelectedList), (QStringList{u"C:\\Data\\*.*"_s, u"C:\\Data\\*.doc"_s}));
    QCOMPARE(texts(form->SelectedList11), (QStringList{u"C:\\Data\\*.*<>11"_s, u"C:\\Data\\*.doc<>01"_s}));

    // Files picked: one entry each, without suffix, beside their folder's entry; duplicates are
    // found without regard to case.
    setFilter(u"*.*"_s);
    clickRow(form->FileListBox1, 0);
    clickRow(form->FileListBox1, 2, Qt::ControlModifier);
    form->AddFileBut->click();
    QVERIFY(form->FileListBox1->selectedItems().isEmpty());
    QVERIFY(form->setFolder(u"C:\\DATA\\"_s));
    clickRow(form->FileListBox1, 0);
    form->AddFileBut->click();
    QCOMPARE(texts(form->SelectedList11), (QStringList{u"C:\\Data\\*.*<>11"_s, u"C:\\Data\\*.doc<>01"_s,
                                                       u"C:\\Data\\a.txt"_s, u"C:\\Data\\x.tmp"_s}));
    QCOMPARE(form->selection().saveList().size(), 4);
}

void TestAddForm::ignoreButton()
{
    setFilter(u"*.tmp"_s);
    form->ExcluBttn->click();
    form->ExcluBttn->click();
    setFilter(u"*.*"_s);
    clickRow(form->FileListBox1, 1);
    form->ExcluBttn->click();
    QCOMPARE(texts(form->ExcludeList), (QStringList{u"C:\\Data\\*.tmp"_s, u"C:\\Data\\b.DOC"_s}));
    QVERIFY(form->SelectedList->count() == 0);
}

void TestAddForm::sortingKeepsPairs()
{
    QVERIFY(form->setFolder(u"C:\\Data\\Sub\\"_s));
    form->CbSubDir->setChecked(false);
    form->AddFileBut->click(); // C:\Data\Sub\*.* <>10
    QVERIFY(form->setFolder(u"C:\\Data\\"_s));
    clickRow(form->FileListBox1, 0);
    form->AddFileBut->click(); // C:\Data\a.txt
    QVERIFY(form->setFolder(u"C:\\Data\\Empty\\"_s));
    form->CbSubDir->setChecked(true);
    form->AddFileBut->click(); // C:\Data\Empty\*.* <>11

    form->SortBut->click();
    QVERIFY(!form->SortBut->isEnabled());
    QCOMPARE(texts(form->SelectedList),
             (QStringList{u"C:\\Data\\a.txt"_s, u"C:\\Data\\Empty\\*.*"_s, u"C:\\Data\\Sub\\*.*"_s}));
    QCOMPARE(texts(form->SelectedList11),
             (QStringList{u"C:\\Data\\a.txt"_s, u"C:\\Data\\Empty\\*.*<>11"_s, u"C:\\Data\\Sub\\*.*<>10"_s}));

    // Removing after the sort takes the entry's own stored text; a new entry lands in order.
    clickRow(form->SelectedList, 1);
    form->RemoveBut->click();
    QVERIFY(form->setFolder(u"C:\\Data\\"_s));
    setFilter(u"*.doc"_s);
    form->CbPath->setChecked(false);
    form->AddFileBut->click();
    QCOMPARE(texts(form->SelectedList),
             (QStringList{u"C:\\Data\\*.doc"_s, u"C:\\Data\\a.txt"_s, u"C:\\Data\\Sub\\*.*"_s}));
    QCOMPARE(texts(form->SelectedList11),
             (QStringList{u"C:\\Data\\*.doc<>01"_s, u"C:\\Data\\a.txt"_s, u"C:\\Data\\Sub\\*.*<>10"_s}));

    // A query loaded now is shown sorted, pairs whole.
    form->loadQuery({{u"D:\\z\\*.*"_s, u"D:\\z\\*.*<>00"_s}, {u"D:\\b.txt"_s, u"D:\\b.txt"_s}}, {}, true,
                    true);
    QCOMPARE(texts(form->SelectedList11), (QStringList{u"D:\\b.txt"_s, u"D:\\z\\*.*<>00"_s}));
}

void TestAddForm::flagBoxes()
{
    form->AddFileBut->click(); // C:\Data\*.*<>11
    clickRow(form->FileListBox1, 0);
    form->AddFileBut->click(); // C:\Data\a.txt

    // "Sub directories" clicked with the folder entry selected: only its last character.
    clickRow(form->SelectedList, 0);
    QTest::mouseClick(form->CbSubDir, Qt::LeftButton);
    QVERIFY(!form->CbSubDir->isChecked());
    QCOMPARE(texts(form->SelectedList11), (QStringList{u"C:\\Data\\*.*<>10"_s, u"C:\\Data\\a.txt"_s}));

    // With the single file selected: a four-character suffix from both boxes.
    clickRow(form->SelectedList, 1);
    QTest::mouseClick(form->CbSubDir, Qt::LeftButton);
    QCOMPARE(texts(form->SelectedList11), (QStringList{u"C:\\Data\\*.*<>10"_s, u"C:\\Data\\a.txt<>11"_s}));
    QCOMPARE(texts(form->SelectedList), (QStringList{u"C:\\Data\\*.*"_s, u"C:\\Data\\a.txt"_s}));

    // Nothing selected: only the box changes.
    form->SelectedList->clearSelection();
    QTest::mouseClick(form->CbPath, Qt::LeftButton);
    QVERIFY(!form->CbPath->isChecked());
    QCOMPARE(texts(form->SelectedList11), (QStringList{u"C:\\Data\\*.*<>10"_s, u"C:\\Data\\a.txt<>11"_s}));
}

void TestAddForm::clicksShowFlagsAndHints()
{
    form->loadQuery({{u"C:\\A\\*.*"_s, u"C:\\A\\*.*<>01"_s}, {u"C:\\f.txt"_s, u"C:\\f.txt"_s}},
                    {u"C:\\A\\*.tmp"_s, u"C:\\A\\big.bin"_s}, false, false);
    QVERIFY(!form->CbPath->isChecked() && !form->CbSubDir->isChecked());

    // "<>01": "Sub directories" ticks "Pathnames" too.
    clickRow(form->SelectedList, 0);
    QVERIFY(form->CbPath->isChecked() && form->CbSubDir->isChecked());
    QCOMPARE(Hints::of(form->SelectedList), u"C:\\A\\*.*\rWITH pathnames\rWITH subdirectories compression"_s);
    QCOMPARE(Hints::of(form->RemoveBut), u"Remove from list = C:\\A\\*.*"_s);
    // An entry without suffix leaves the boxes alone.
    form->CbPath->setChecked(false);
    clickRow(form->SelectedList, 1);
    QVERIFY(!form->CbPath->isChecked() && form->CbSubDir->isChecked());
    QCOMPARE(Hints::of(form->SelectedList), u"C:\\f.txt\rWITH subdirectories compression"_s);

    // Exclusions: a mask shows the two extra lines; a click clears the other list's selection.
    clickRow(form->ExcludeList, 0);
    QVERIFY(form->SelectedList->selectedItems().isEmpty());
    QCOMPARE(
        Hints::of(form->ExcludeList),
        u"C:\\A\\*.tmp\r( exclusion of the files include designed directory\rAND all subdirectories )"_s);
    QCOMPARE(
        form->ExcludeList->toolTip(),
        u"C:\\A\\*.tmp\n( exclusion of the files include designed directory\nAND all subdirectories )"_s);
    clickRow(form->ExcludeList, 1);
    QCOMPARE(Hints::of(form->ExcludeList), u"C:\\A\\big.bin"_s);
    QCOMPARE(Hints::of(form->RemoveBut), u"Remove from list = C:\\A\\big.bin"_s);
    clickRow(form->SelectedList, 0);
    QVERIFY(form->ExcludeList->selectedItems().isEmpty());
}

void TestAddForm::removeWithNothingSelected()
{
    form->loadQuery({{u"C:\\A\\*.*"_s, u"C:\\A\\*.*<>11"_s}}, {u"C:\\x"_s, u"C:\\y"_s}, true, true);
    form->RemoveBut->click();
    QCOMPARE(form->SelectedList->count(), 1);
    QCOMPARE(form->ExcludeList->count(), 2);
    // Selected entries of both lists go together.
    clickRow(form->ExcludeList, 1);
    form->SelectedList->item(0)->setSelected(true);
    form->RemoveBut->click();
    QCOMPARE(form->SelectedList->count(), 0);
    QCOMPARE(texts(form->SelectedList11), QStringList());
    QCOMPARE(texts(form->ExcludeList), QStringList{u"C:\\x"_s});
}

void TestAddForm::filterHistory()
{
    form->ComboWildCar->setFocus();
    form->ComboWildCar->lineEdit()->selectAll();
    QTest::keyClicks(form->ComboWildCar, u"*.doc"_s);
    QTest::keyClick(form->ComboWildCar, Qt::Key_Return);
    QVERIFY(form->isVisible()); // Enter keeps the filter, the dialog stays
    QCOMPARE(form->ComboWildCar->itemText(0), u"*.doc"_s);
    form->Button3->click();
    QVERIFY(!form->isVisible());
    const IniDocument settings = IniDocument::fromBytes(readFile(m->settings()));
    QCOMPARE(settings.readString(u"HWC"_s, u"n0"_s), u"*.doc"_s);
    QCOMPARE(settings.readString(u"HWC"_s, u"last"_s), u"*.doc"_s);

    // The next dialog starts with that history.
    TAddForm next(m->settings());
    QCOMPARE(next.mask(), u"*.doc"_s);
}

QTEST_MAIN(TestAddForm)
#include "test_addform.moc"
