// configksv's window at the font resolution the test runs with (registered at 96 and 120 dpi):
// no caption cut by its control, a list that never scrolls sideways, and nothing that moves when
// "SFX Options..." shows or another query, a new one included, is chosen.
#include "TFormConfigKsv.h"

#include "support/Files.h"
#include "support/TextsShownWhole.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

class TestConfigKsvLayout : public QObject
{
    Q_OBJECT

private slots:
    void wholeTextsAndAStillLayout();
};

void TestConfigKsvLayout::wholeTextsAndAStillLayout()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    const QString settings = folder.filePath(u"kestrave.ini"_s);
    writeText(settings, u"[2]\r\ndata=C:\\Photos\\Holidays and a very long folder name\r\nfilter=*.jpg\r\n"
                        u"arch=A rather long archive name\r\ndest=E:\\Saves\\Weekly\\Photos\r\n"
                        u"[3]\r\ndata=C:\\Docs\r\nsfx=1\r\n"_s);
    TFormConfigKsv form(settings, u"2"_s);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const TFormConfigKsvControls& ui = form.controls();
    QCOMPARE(clippedTexts(&form).join(u"; "_s), QString());
    QVERIFY(!ui.LvQueries->horizontalScrollBar()->isVisible());

    const QStringList before = layoutSnapshot(&form);
    QTest::mouseClick(ui.CBExe, Qt::LeftButton, {}, QPoint(8, ui.CBExe->height() / 2));
    QVERIFY(ui.LbSFXOptions->isVisible());
    QCOMPARE(clippedTexts(&form).join(u"; "_s), QString());
    QStringList after = layoutSnapshot(&form);
    after.removeAll(after.filter(u"LbSFXOptions "_s).value(0));
    QCOMPARE(after, before);

    // Query 3, then a new query (the longest header): the same places. The changes are dropped.
    QTest::mouseClick(ui.CBExe, Qt::LeftButton, {}, QPoint(8, ui.CBExe->height() / 2));
    const auto three = ui.LvQueries->findItems(u"3"_s, Qt::MatchExactly, 0);
    QCOMPARE(three.size(), 1);
    QTest::mouseClick(ui.LvQueries->viewport(), Qt::LeftButton, {},
                      ui.LvQueries->visualItemRect(three.first()).center());
    QCOMPARE(form.shownNumber(), 3);
    after = layoutSnapshot(&form);
    after.removeAll(after.filter(u"LbSFXOptions "_s).value(0));
    QCOMPARE(after, before);
    QTest::mouseClick(ui.BtNew, Qt::LeftButton);
    QVERIFY(form.shownIsNew());
    QCOMPARE(clippedTexts(&form).join(u"; "_s), QString());
    QCOMPARE(layoutSnapshot(&form), before);
}

QTEST_MAIN(TestConfigKsvLayout)
#include "test_configksv_layout.moc"
