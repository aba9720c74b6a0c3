#pragma once

// The query editor's tests share one machine per test: a sandbox (tests/support) with drive C:
// holding the program folder C:\Kestrave\ and its query folder C:\Kestrave\Ksv\, a drive E:,
// scripted answers and the transcript, installed for this process.

#include "support/DriveTable.h"
#include "support/Files.h"
#include "support/Programs.h"
#include "support/Sandbox.h"
#include "support/TranscriptLines.h"

#include <QFile>
#include <QStringList>
#include <QTest>

namespace ksv::test {

class EditorMachine
{
public:
    EditorMachine()
    {
        QVERIFY(m_box.isValid());
        m_box.makeFolder(QStringLiteral("c/Kestrave/Ksv"));
        m_box.makeFolder(QStringLiteral("e"));
        QVERIFY(DriveTable()
                    .fixed(u'C', m_box.path(QStringLiteral("c")))
                    .fixed(u'E', m_box.path(QStringLiteral("e")))
                    .install(m_box.drivesFile()));
        setEnv("KESTRAVE_HOME", c(QStringLiteral("Kestrave")));
        setEnv("KESTRAVE_NOW", QStringLiteral("2026-03-07T14:03:05"));
        setEnv("KESTRAVE_CTRL", QString());
        m_box.useTranscript();
        m_box.useScript({});
    }

    // Native path of a file on drive C:.
    QString c(const QString& relative) const { return m_box.path(QStringLiteral("c/") + relative); }
    QString query(const QString& name) const { return c(QStringLiteral("Kestrave/Ksv/") + name); }
    QString settings() const { return c(QStringLiteral("Kestrave/kestrave.ini")); }
    QString root() const { return m_box.path(); }
    const Sandbox& sandbox() const { return m_box; }

    void setScript(const QStringList& answers) { m_box.useScript(answers); }
    QStringList transcript() const { return m_box.transcript(); }
    void clearTranscript() { QFile::remove(m_box.transcriptFile()); }
    // The questions asked, as "kind|text" (buttons and answers left out).
    QStringList questions() const
    {
        QStringList out;
        for (const QString& line : questionsIn(transcript())) {
            const QStringList parts = line.split(QLatin1Char('|'));
            out << parts[1] + QLatin1Char('|') + parts.mid(3, parts.size() - 4).join(QLatin1Char('|'));
        }
        return out;
    }

private:
    Sandbox m_box;
};

} // namespace ksv::test
