#pragma once

#include "Dialogs.h"
#include "DriveServices_simulated.h"
#include "Drives.h"
#include "IniFile.h"
#include "MediumCopy.h"
#include "PackageFiles.h"
#include "PlatformEnvironment.h"
#include "ScriptedDialogs.h"
#include "ZipMaster.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"
#include "support/TranscriptLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <functional>

// Shared by the medium tests: the simulated drives C: (fixed), A: and E: (removable) in a
// temporary folder, answers from a KESTRAVE_SCRIPT file with a hook that runs before each
// message box is answered (a test swaps the medium there), the transcript, and a host that
// collects what the main window would show.
namespace ksv::test {

// The scripted service with a hook before each message box: the transcript and the answers
// are those of the real scripted service.
class HookedDialogs : public ScriptedDialogs
{
public:
    std::function<void(const QString& text)> beforeAnswer;

protected:
    Button askMessage(MessageKind kind, const QString& text, const Buttons& buttons,
                      const QString& caption) override
    {
        if (beforeAnswer)
            beforeAnswer(text);
        return ScriptedDialogs::askMessage(kind, text, buttons, caption);
    }
};

class MediaFixture
{
public:
    MediaFixture()
    {
        for (const char* d : {"c/prog/Sas_Zip", "a", "e"})
            m_box.makeFolder(QLatin1String(d));
        DriveTable()
            .fixed(u'C', QStringLiteral("c"))
            .removable(u'A', QStringLiteral("a"))
            .removable(u'E', QStringLiteral("e"))
            .install(drivesFile());
        m_box.useTranscript();
        m_box.useScript({});
        setNow("2026-12-08T10:00:00"); // a Tuesday
        dialogs = new HookedDialogs;
        installDialogs(dialogs);
        ScriptedDialogs::restartScript();

        host.fixture = this;
    }

    ~MediaFixture()
    {
        installDialogs(new ScriptedDialogs);
        qunsetenv("KESTRAVE_SCRIPT");
        qunsetenv("KESTRAVE_TRANSCRIPT");
        PlatformEnvironment::reload();
    }

    static void setNow(const char* now) { setEnv("KESTRAVE_NOW", QString::fromLatin1(now)); }

    void script(const QStringList& answers) { m_box.useScript(answers); }

    // A key of a drive's section in the drive file ("label", "present", "readonly", "capacity").
    void setDrive(const QString& letter, const QString& key, const QString& value)
    {
        IniFile(drivesFile()).writeString(letter, key, value);
    }
    QString driveKey(const QString& letter, const QString& key) const
    {
        return IniFile(drivesFile()).readString(letter, key);
    }

    // A real ZIP archive of about `bytes` bytes (stored noise) at the native path.
    static bool makeArchive(const QString& nativePath, qsizetype bytes, quint32 seed = 3)
    {
        const QString payload = QFileInfo(nativePath).absolutePath() + QStringLiteral("/payload.bin");
        if (!writeFile(payload, randomBytes(bytes, seed)))
            return false;
        ZipMaster zip;
        zip.setFileName(nativePath);
        zip.setAddCompLevel(0);
        zip.setFSpecArgs({payload});
        const int rc = zip.Add();
        QFile::remove(payload);
        return rc == 0 && QFileInfo(nativePath).isFile();
    }

    QStringList transcript() const { return m_box.transcript(); }
    QStringList questions() const { return questionsIn(transcript()); }
    QStringList actions(const QString& action) const { return actionsIn(transcript(), action); }

    QString path(const QString& rel) const { return m_box.path(rel); }
    QString drivesFile() const { return m_box.drivesFile(); }
    QString scriptFile() const { return m_box.scriptFile(); }
    QString transcriptFile() const { return m_box.transcriptFile(); }
    // The work archive of a run, "C:\prog\Sas_Zip\work.zip".
    QString workDos() const { return QStringLiteral("C:\\prog\\Sas_Zip\\work.zip"); }
    QString workNative() const { return path(QStringLiteral("c/prog/Sas_Zip/work.zip")); }

    // The medium check's host: records every line and text in the fixture; a test may replace
    // the copy and the cutting window.
    struct RecordingHost : MediumCopyHost
    {
        MediaFixture* fixture = nullptr;
        std::function<int(const QString&, const QString&)> copyFileHook;
        std::function<QString(const QString&, const QString&)> spanFileHook;

        void addLine(Line where, const QString& line) override
        {
            (where == Line::Log     ? fixture->log
             : where == Line::Error ? fixture->errors
                                    : fixture->process)
                << line;
        }
        void setText(Text what, const QString& text) override
        {
            switch (what) {
            case Text::Caption:
                fixture->captions << text;
                break;
            case Text::Info:
                fixture->info = text;
                break;
            case Text::FinalInfos:
                fixture->finalInfos = text;
                break;
            case Text::ExploHint:
                fixture->exploHint = text;
                break;
            }
        }
        void destinationChanged(const QString& destination) override { fixture->destinations << destination; }
        int copyFile(const QString& source, const QString& target) override
        {
            return copyFileHook ? copyFileHook(source, target) : MediumCopyHost::copyFile(source, target);
        }
        QString spanFile(const QString& source, const QString& destination) override
        {
            return spanFileHook ? spanFileHook(source, destination) : QString();
        }
    };

    // The copy step, the way the runner takes its results back.
    static int copy(MediumCopy& medium, const QString& work, QString& destination, QString& target)
    {
        const MediumCopy::Placement placed = medium.CopieSupport(work, destination, target);
        destination = placed.destination;
        target = placed.targetPath;
        return placed.result;
    }
    static void span(MediumCopy& medium, const QString& work, QString& destination, QString& target)
    {
        const MediumCopy::Placement placed = medium.SpanFile(work, destination, target);
        destination = placed.destination;
        target = placed.targetPath;
    }

    HookedDialogs* dialogs = nullptr;
    RecordingHost host;
    QStringList log;
    QStringList errors;
    QStringList process;
    QStringList captions;
    QStringList destinations;
    QString info;
    QString finalInfos;
    QString exploHint;

private:
    Sandbox m_box;
};

} // namespace ksv::test
