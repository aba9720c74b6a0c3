// ksv_admin's window at the font resolution the test runs with (registered at 96 and 120 dpi):
// no caption or explanation cut by its control, and the whole window on a screen 768 pixels high.
#include "AdminPassword.h"
#include "TFormAdmin.h"

#include "support/Files.h"
#include "support/TextsShownWhole.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ksv;
using namespace ksv::test;

class TestAdminLayout : public QObject
{
    Q_OBJECT

private slots:
    void wholeTextsOnASmallScreen();
};

void TestAdminLayout::wholeTextsOnASmallScreen()
{
    QTemporaryDir folder;
    const QString settings = folder.filePath(u"kestrave.ini"_s);
    // With a password set the window shows every control, the removal box included.
    writeText(settings, u"[admini]\r\npassw="_s + AdminPassword::digest(u"secret"_s) + u"\r\nc=0\r\n"_s);
    TFormAdmin form(settings);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.CbRemovePassword->isVisible());
    QCOMPARE(clippedTexts(&form).join(u"; "_s), QString());
    // Room left for the title bar and a panel.
    QVERIFY2(form.frameGeometry().height() <= 700, qPrintable(QString::number(form.height())));
    QVERIFY2(form.frameGeometry().width() <= 1300, qPrintable(QString::number(form.width())));
}

QTEST_MAIN(TestAdminLayout)
#include "test_admin_layout.moc"
