// The query editor's windows at the font resolution the test runs with (registered at 96 and
// 120 dpi): no caption cut by its control, and nothing moves when the self-extracting box shows
// "SFX Options...", when the date prefix goes or when the pages change.
#include "KsvProTestSupport.h"
#include "TAddForm.h"
#include "TKsvProForm1.h"
#include "support/TextsShownWhole.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

class TestKsvProLayout : public QObject
{
    Q_OBJECT

private slots:
    void editorWindow();
    void fileSelection();
};

void TestKsvProLayout::editorWindow()
{
    EditorMachine m;
    writeFile(m.query(u"q.ksv"_s),
              "[divers]\r\narch=A rather long archive name\r\ndest=E:\\Backups\\Weekly\\\r\n"
              "[RunService]\r\n1=A M J= 37 mois R 08:00 18:30 01:15 RW C:\\q.ksv\r\n");
    TKsvProForm1 form(u"C:\\Kestrave\\Ksv\\q.ksv"_s);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const TKsvProForm1Controls& ui = form.controls();
    // The header's path labels shorten on purpose; the blinking label shrinks its font.
    const QStringList elided{u"LbQueryFile"_s, u"LbTargetFile"_s, u"Lb3dNewFileKsv"_s};
    QCOMPARE(clippedTexts(&form, elided), QStringList());

    const QStringList before = layoutSnapshot(&form);
    QTest::mouseClick(ui.CBExe, Qt::LeftButton);
    QVERIFY(ui.LbSFXOptions->isVisible());
    QTest::mouseClick(ui.CBDatePrefix, Qt::LeftButton);
    QVERIFY(ui.LbDateZip->text().isEmpty());
    QStringList after = layoutSnapshot(&form);
    after.removeAll(after.filter(u"LbSFXOptions "_s).value(0));
    QCOMPARE(after, before);
    QCOMPARE(clippedTexts(&form, elided), QStringList());

    ui.PageControl1->setCurrentWidget(ui.TabAdd);
    QCOMPARE(form.size(), QSize(before.first().section(u' ', 1).section(u'x', 0, 0).toInt(),
                                before.first().section(u'x', 1).toInt()));
    QCOMPARE(clippedTexts(&form, elided), QStringList());
}

void TestKsvProLayout::fileSelection()
{
    EditorMachine m;
    writeFile(m.c(u"Data/a file with a long name.txt"_s), "x");
    TAddForm form(m.settings());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.setFolder(u"C:\\Data\\"_s));
    QCOMPARE(clippedTexts(&form), QStringList());
}

QTEST_MAIN(TestKsvProLayout)
#include "test_ksvpro_layout.moc"
