#pragma once

// Shared set-up of the query editor's window tests: a simulated drive C: holding the program
// folder, a drive E:, scripted answers and the transcript.

#include "PlatformEnvironment.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ksv::test {

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// One simulated machine per test: C: with the program folder C:\Kestrave\ and its query folder
// C:\Kestrave\Ksv\, E: as a second drive.
class EditorMachine
{
public:
    EditorMachine()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(c(QStringLiteral("Kestrave/Ksv")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("e")));
        // The platform reads the drive file named at its first use for the whole process: one
        // file, rewritten for each machine.
        static QTemporaryDir drives;
        const QString drivesFile = drives.filePath(QStringLiteral("drives.ini"));
        QVERIFY(writeBytes(drivesFile, "[C]\nroot=" + QFile::encodeName(c(QString())) + "\n[E]\nroot=" +
                                           QFile::encodeName(m_dir.filePath(QStringLiteral("e"))) + "\n"));
        qputenv("KESTRAVE_DRIVES", QFile::encodeName(drivesFile));
        qputenv("KESTRAVE_HOME", QFile::encodeName(c(QStringLiteral("Kestrave"))));
        qputenv("KESTRAVE_TRANSCRIPT", QFile::encodeName(m_dir.filePath(QStringLiteral("transcript.txt"))));
        qputenv("KESTRAVE_NOW", "2026-03-07T14:03:05");
        qunsetenv("KESTRAVE_CTRL");
        setScript({});
    }

    // Native path of a file on drive C:.
    QString c(const QString& relative) const { return m_dir.filePath(QStringLiteral("c/") + relative); }
    QString query(const QString& name) const { return c(QStringLiteral("Kestrave/Ksv/") + name); }
    QString settings() const { return c(QStringLiteral("Kestrave/kestrave.ini")); }
    QString root() const { return m_dir.path(); }

    void setScript(const QStringList& answers)
    {
        const QString script = m_dir.filePath(QStringLiteral("script.txt"));
        writeBytes(script, answers.join(QLatin1Char('\n')).toUtf8());
        qputenv("KESTRAVE_SCRIPT", QFile::encodeName(script));
        PlatformEnvironment::reload();
        ScriptedDialogs::restartScript();
    }

    QStringList transcript() const
    {
        return QString::fromUtf8(readBytes(m_dir.filePath(QStringLiteral("transcript.txt"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clearTranscript() { QFile::remove(m_dir.filePath(QStringLiteral("transcript.txt"))); }
    // The questions asked, as "kind|text" (buttons and answers left out).
    QStringList questions() const
    {
        QStringList out;
        for (const QString& line : transcript()) {
            const QStringList parts = line.split(QLatin1Char('|'));
            if (parts.size() >= 4 && parts[0] == QLatin1String("ask"))
                out << parts[1] + QLatin1Char('|') + parts.mid(3, parts.size() - 4).join(QLatin1Char('|'));
        }
        return out;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace ksv::test
