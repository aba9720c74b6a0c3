#pragma once

#include "Dialogs.h"
#include "DriveServices_simulated.h"
#include "Drives.h"
#include "RunnerContext.h"
#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/RecordingDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Shared by the tests of the cutting and restore windows: a simulated drive table in a
// temporary folder, a dialogs service that answers from a queue and records every question,
// and a context that collects the log and the error list. Random bytes (randomBytes) do not
// compress, so that piece sizes follow the size limit.
namespace ksv::test {

// A temporary folder with drive C: (fixed) and drive A: (removable, 1.44 MB floppy) and the
// program folder, installed as the simulated drive table; the dialogs above installed too.
class SplitFixture
{
public:
    static constexpr qint64 FloppyCapacity = test::FloppyCapacity;

    SplitFixture()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("c/prog"));
        root.mkpath(QStringLiteral("a"));
        writeDrives(QStringLiteral("removable"));
        dialogs = new RecordingDialogs;
        installDialogs(dialogs);
        context.settingsFile = QStringLiteral("C:\\prog\\kestrave.ini");
        context.programFolder = QStringLiteral("C:\\prog\\");
        context.appendLog = [this](const QString& line) { log << line; };
        context.addErrorLine = [this](const QString& line) { errors << line; };
        context.startProgram = [this](const QString& path) { started << path; };
    }

    // Rewrites the drive table; A: of the given type.
    void writeDrives(const QString& aType, bool aPresent = true, bool aReadOnly = false)
    {
        const QString ini = m_dir.path() + QStringLiteral("/drives.ini");
        DriveTable()
            .fixed(u'C', m_dir.path() + QStringLiteral("/c"))
            .drive(u'A', m_dir.path() + QStringLiteral("/a"), aType)
            .capacity(FloppyCapacity)
            .present(aPresent)
            .readOnly(aReadOnly)
            .write(ini);
        installDriveServices(new SimulatedDriveServices(ini));
    }

    QString c(const QString& rel = {}) const { return m_dir.path() + QStringLiteral("/c/") + rel; }
    QString a(const QString& rel = {}) const { return m_dir.path() + QStringLiteral("/a/") + rel; }
    QString path(const QString& rel) const { return m_dir.path() + QLatin1Char('/') + rel; }
    QString settings() const
    {
        return QString::fromUtf8(readFileOrMissing(c(QStringLiteral("prog/kestrave.ini"))));
    }

    RecordingDialogs* dialogs = nullptr;
    RunnerContext context;
    QStringList log;
    QStringList errors;
    QStringList started;

private:
    QTemporaryDir m_dir;
};

} // namespace ksv::test
