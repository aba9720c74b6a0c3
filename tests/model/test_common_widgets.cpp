/*
 * Exercises the shared dialogs and widget helpers through what a user or a script would see: the
 * masked administrator password prompt and its scripted answers, the combo history adapter that
 * loads and saves entries in an ini section, the permanent-password dialog that stores a ciphered
 * password and a timeout, the self-extractor options dialog, and the custom icon loader with its
 * default-icon fallback. Each test builds its own temporary folder and ini file, so no test reads
 * another's files. Tests that depend on environment variables set them with qputenv and call
 * PlatformEnvironment::reload before calling the code under test.
 */
#include "CfgSFX.h"
#include "ComboHistoryAdapter.h"
#include "CustomIcon.h"
#include "Dialogs.h"
#include "IniFile.h"
#include "PermanentPassword.h"
#include "PlatformEnvironment.h"
#include "ProgramFolder.h"
#include "SettingsKeys.h"
#include "TFormPswIni.h"
#include "TPassAdmini.h"
#include "support/Files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace ksv;

// QTest runs each private slot as one test case, in the order declared.
class TestCommonWidgets : public QObject
{
    Q_OBJECT

private slots:
    void passwordDialogIsMaskedAndAnswers();
    void passwordDialogCancel();
    void scriptedAnswerGoesThroughDialogsService();
    void comboAdapterRoundTrip();
    void permanentPasswordDialog();
    void selfExtractorDialogKeepsValues();
    void customIconFallsBackToDefault();
};

void TestCommonWidgets::passwordDialogIsMaskedAndAnswers()
{
    TPassAdmini dialog;
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("EdPassword"));
    QVERIFY(edit);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    // A single line edit means the prompt asks for no confirmation field.
    QCOMPARE(dialog.findChildren<QLineEdit*>().size(), 1);
    // Typing goes through key events, so password() returns what a user's keystrokes would
    // produce.
    QTest::keyClicks(edit, QStringLiteral("s3cret"));
    QCOMPARE(dialog.password(), QStringLiteral("s3cret"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("BtOK"));
    QVERIFY(ok);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    ok->click();
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestCommonWidgets::passwordDialogCancel()
{
    TPassAdmini dialog;
    auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("BtCancel"));
    QVERIFY(cancel);
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    cancel->click();
    QCOMPARE(rejected.size(), 1);
}

void TestCommonWidgets::scriptedAnswerGoesThroughDialogsService()
{
    // With scripted questions the prompt is answered by the script, never by a waiting window;
    // once the script is exhausted the prompt is cancelled.
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("answers.txt"));
    QVERIFY(test::writeFile(script, "text:letmein\n"));
    // The script holds one "text:" answer, so only the first text prompt is answered from it.
    qputenv("KESTRAVE_SCRIPT", QFile::encodeName(script));
    PlatformEnvironment::reload();
    QVERIFY(ksv::dialogsAreScripted());
    QCOMPARE(TPassAdmini::ask(), std::optional<QString>(QStringLiteral("letmein")));
    QCOMPARE(TPassAdmini::ask(), std::optional<QString>());
}

void TestCommonWidgets::comboAdapterRoundTrip()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("kestrave.ini"));
    QVERIFY(
        test::writeFile(ini, "[HistoryNOParmDir]\r\nn0=A:\\\r\nn1=C:\\Backup\\\r\nlast=C:\\Backup\\\r\n"));

    QComboBox combo;
    combo.setEditable(true);
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    ComboHistoryAdapter::load(&combo, ini, QStringLiteral("HistoryNOParmDir"));
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.currentText(), QStringLiteral("C:\\Backup\\"));

    combo.setEditText(QStringLiteral("D:\\New\\"));
    // The new text goes in at index 0 and pushes the loaded entries down. After saving, the
    // section reads n0=D:\New\, n1=A:\, n2=C:\Backup\, which gives the count of three and the n2
    // check below.
    ComboHistoryAdapter::addCurrentText(&combo);
    QCOMPARE(combo.itemText(0), QStringLiteral("D:\\New\\"));
    QCOMPARE(combo.currentText(), QStringLiteral("D:\\New\\"));
    QVERIFY(ComboHistoryAdapter::save(&combo, ini, QStringLiteral("HistoryNOParmDir")));

    QComboBox again;
    ComboHistoryAdapter::load(&again, ini, QStringLiteral("HistoryNOParmDir"));
    QCOMPARE(again.count(), 3);
    QCOMPARE(again.currentText(), QStringLiteral("D:\\New\\"));
    QCOMPARE(IniFile(ini).readString(QStringLiteral("HistoryNOParmDir"), QStringLiteral("n2")),
             QStringLiteral("C:\\Backup\\"));
}

void TestCommonWidgets::permanentPasswordDialog()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrave.ini"));
    IniFile ini(path);
    QVERIFY(ini.writeInteger(SettingsKeys::General, SettingsKeys::general::timeoutsec, 30));
    QVERIFY(PermanentPassword::store(ini, QStringLiteral("old")));
    // The value is read raw from the ini and deciphered, so the checks compare plain text, while
    // the raw check further down confirms the plain text itself is not stored.
    const auto stored = [&] {
        return PermanentPassword::decipher(ini.readString(SettingsKeys::Div, SettingsKeys::div::dateinstall));
    };

    {
        TFormPswIni dialog(nullptr, path);
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("old"));
        QCOMPARE(dialog.timeoutSpin()->value(), 30);
        dialog.passwordEdit()->setText(QStringLiteral("new one"));
        dialog.confirmEdit()->setText(QStringLiteral("new onE"));
        dialog.findChild<QPushButton*>(QStringLiteral("BtOK"))->click();
        QVERIFY(dialog.result() != QDialog::Accepted); // the two texts differ: nothing stored
        QCOMPARE(stored(), QStringLiteral("old"));
        // Once confirmation matches, OK accepts and writes the password and the new timeout
        // together.
        dialog.confirmEdit()->setText(QStringLiteral("new one"));
        dialog.timeoutSpin()->setValue(45);
        dialog.findChild<QPushButton*>(QStringLiteral("BtOK"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(stored(), QStringLiteral("new one"));
    QVERIFY(
        !ini.readString(SettingsKeys::Div, SettingsKeys::div::dateinstall).contains(QLatin1String("new")));
    QCOMPARE(ini.readInteger(SettingsKeys::General, SettingsKeys::general::timeoutsec, 0), 45);

    {
        TFormPswIni dialog(nullptr, path);
        // With the timeout locked, the spin's 99 is not written, so the stored 45 survives.
        // Clearing both fields is accepted as a matching empty password.
        dialog.setTimeoutEditable(false);
        dialog.timeoutSpin()->setValue(99);
        dialog.passwordEdit()->clear();
        dialog.confirmEdit()->clear();
        dialog.findChild<QPushButton*>(QStringLiteral("BtOK"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The "?" default is not returned, so the key is still present but holds an empty string.
    QCOMPARE(ini.readString(SettingsKeys::Div, SettingsKeys::div::dateinstall, QStringLiteral("?")),
             QString());
    QCOMPARE(ini.readInteger(SettingsKeys::General, SettingsKeys::general::timeoutsec, 0), 45);
}

void TestCommonWidgets::selfExtractorDialogKeepsValues()
{
    SfxOptions in;
    in.chglst = true;
    in.msgsfx = true;
    in.iboxmsg = QStringLiteral("3");
    in.smsg = QStringLiteral("Ready?");
    in.stitre = QStringLiteral("Setup");
    in.iconame = QStringLiteral("C:\\i.ico");
    in.icoIndex = 4;
    in.spath = TempDirUserText;
    in.sow = true;
    in.scmd = QStringLiteral("run.exe");
    in.runfile = true;
    CfgSFX dialog;
    dialog.setOptions(in);
    const SfxOptions out = dialog.options();
    // autorun and endmsg were never set on the input, so they must come back false.
    QVERIFY(out.chglst && out.msgsfx && out.sow && out.runfile && !out.autorun && !out.endmsg);
    QCOMPARE(out.iboxmsg, in.iboxmsg);
    QCOMPARE(out.smsg, in.smsg);
    QCOMPARE(out.stitre, in.stitre);
    QCOMPARE(out.iconame, in.iconame);
    QCOMPARE(out.icoIndex, in.icoIndex);
    QCOMPARE(out.spath, in.spath);
    QCOMPARE(out.scmd, in.scmd);
    // The command field follows the run-a-file box.
    auto* runfile = dialog.findChild<QCheckBox*>(QStringLiteral("CbRunFile"));
    auto* scmd = dialog.findChild<QLineEdit*>(QStringLiteral("EdSCmd"));
    QVERIFY(runfile && scmd && scmd->isEnabled());
    // The command field is enabled or disabled as soon as the box changes, without waiting for OK.
    runfile->setChecked(false);
    QVERIFY(!scmd->isEnabled());
}

void TestCommonWidgets::customIconFallsBackToDefault()
{
    QTemporaryDir dir;
    const auto writeImage = [&](const QString& name, int size, Qt::GlobalColor color) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(color);
        return image.save(dir.filePath(name), "PNG");
    };
    QVERIFY(writeImage(QStringLiteral("mine.png"), 16, Qt::red));
    // The two images differ in size (16 against 8 pixels), so the pixmap size shows which one was
    // loaded.
    QVERIFY(writeImage(QStringLiteral("default.ico"), 8, Qt::blue)); // PNG data under the default name
    // The home folder is pointed at the temporary folder, so its default.ico is the one used as
    // the fallback.
    qputenv("KESTRAVE_HOME", QFile::encodeName(dir.path()));
    PlatformEnvironment::reload();

    QLabel label;
    QVERIFY(LoadCustomIcon(dir.filePath(QStringLiteral("mine.png")), 0, &label));
    QCOMPARE(label.pixmap().size(), QSize(16, 16));
    // A missing file or an image number the file does not hold gives the default icon.
    QVERIFY(!LoadCustomIcon(dir.filePath(QStringLiteral("gone.ico")), 0, &label));
    QCOMPARE(label.pixmap().size(), QSize(8, 8));
    // This call form, without a label, returns the image itself. A single-image PNG has no image
    // number 5, so the 8-pixel default comes back.
    QCOMPARE(LoadCustomIcon(dir.filePath(QStringLiteral("mine.png")), 5).size(), QSize(8, 8));
    // Without one in the program folder, the default icon shipped with the programs (beside the
    // executable or in the data folder); with none anywhere, no picture at all.
    QFile::remove(dir.filePath(QStringLiteral("default.ico")));
    // An empty result means no default icon is shipped with the programs, and the test accepts
    // either outcome.
    const QString shipped = ProgramFolder::findAsset(QStringLiteral("default.ico"));
    QVERIFY(!LoadCustomIcon(QString(), 0, &label));
    if (shipped.isEmpty())
        QVERIFY(label.pixmap().isNull());
    else
        QCOMPARE(label.pixmap().size(), QImageReader(shipped).read().size());
}

// The macro supplies main(), which creates the application object and runs every test slot.
QTEST_MAIN(TestCommonWidgets)
#include "test_common_widgets.moc"
