/*
 * Answers dialogs from the script file named in PlatformEnvironment. One process-wide ScriptCursor
 * hands out the non-blank lines in order. Before returning an answer it consumes any "wait:"
 * lines, pausing until the named file exists. Each ask function checks the line against the
 * question: a fitting line gives the answer, a missing line gives the safe answer or nullopt, and
 * a line that does not fit is recorded in the transcript with any "text:" content masked before
 * the safe result is returned.
 */
#include "ScriptedDialogs.h"

#include "PlatformEnvironment.h"
#include "PlatformTexts.h"
#include "Transcript.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <optional>

namespace ksv {

namespace {

struct ScriptLine
{
    int number = 0; // 1-based line number in the file
    QString text;
};

// One script position for the whole process.
class ScriptCursor
{
public:
    std::optional<ScriptLine> next()
    {
        const QString& path = PlatformEnvironment::current().scriptFile;
        // A changed script path, or a restart(), reloads the file and starts again from its first
        // line.
        if (!m_loaded || path != m_path)
            load(path);
        // "wait:" is five characters, so mid(5) leaves the file to wait for.
        while (m_next < m_lines.size() && isWait(m_lines.at(m_next).text))
            waitFor(m_lines.at(m_next++).text.mid(5).trimmed());
        if (m_next >= m_lines.size())
            return std::nullopt;
        // The current line is returned and the cursor advances, so each line answers one question.
        return m_lines.at(m_next++);
    }

    void restart() { m_loaded = false; }

private:
    static bool isWait(const QString& line)
    {
        return line.startsWith(QLatin1String("wait:"), Qt::CaseInsensitive);
    }

    // The scripted person takes their time, as one changing a disk does: the question waits
    // until the named file exists (a minute at most), so a test can act on the medium while the
    // program is held at the question.
    static void waitFor(const QString& file)
    {
        Transcript::recordAction(QStringLiteral("script"), QStringLiteral("waiting for ") + file);
        // This is one minute in milliseconds. The loop polls every 5 ms and goes on even if the
        // file never appears.
        const QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(file) && !deadline.hasExpired())
            QThread::msleep(5);
    }

    void load(const QString& path)
    {
        m_path = path;
        m_lines.clear();
        m_next = 0;
        m_loaded = true;
        // An empty path or an unreadable file leaves no lines, so every next() returns nullopt
        // until the next reload.
        if (path.isEmpty())
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines.at(i);
            // This strips the carriage return of CRLF line endings.
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.trimmed().isEmpty())
                continue;
            // i + 1 counts blank lines too, so the number matches the line in the file.
            m_lines.append({i + 1, line});
        }
    }

    QString m_path;
    QList<ScriptLine> m_lines;
    qsizetype m_next = 0;
    bool m_loaded = false;
};

ScriptCursor& cursor()
{
    // A function-local static gives one cursor shared by every dialog call in the process.
    static ScriptCursor instance;
    return instance;
}

// A "text:" line may hold a password meant for a later question: only its length is shown.
QString shownLine(const QString& text)
{
    if (!text.startsWith(QLatin1String("text:"), Qt::CaseInsensitive))
        return text;
    // For example, "text:secret" is shown as "text:******".
    return text.left(5) + QString(text.size() - 5, QLatin1Char('*'));
}

void noteMismatch(const ScriptLine& line, const QString& question)
{
    Transcript::recordAction(QStringLiteral("script"),
                             PlatformTexts::scriptMismatch(line.number, shownLine(line.text), question));
}

bool startsWithWord(const QString& line, QLatin1String prefix)
{
    return line.startsWith(prefix, Qt::CaseInsensitive);
}

bool isCancel(const QString& line)
{
    return line.trimmed().compare(QLatin1String("cancel"), Qt::CaseInsensitive) == 0;
}

} // namespace

void ScriptedDialogs::restartScript()
{
    cursor().restart();
}

Button ScriptedDialogs::askMessage(MessageKind kind, const QString&, const Buttons& buttons, const QString&)
{
    const auto line = cursor().next();
    if (!line)
        return safeAnswer(buttons);
    const auto button = buttonFromName(line->text);
    // A named button that the question does not offer counts as a mismatch.
    if (button && buttons.contains(*button))
        return *button;
    noteMismatch(*line, messageKindName(kind) + QLatin1Char(' ') + buttonsText(buttons));
    return safeAnswer(buttons);
}

std::optional<QString> ScriptedDialogs::askText(TextKind kind, const QString&, const QString&,
                                                const QString& initial)
{
    const auto line = cursor().next();
    if (!line)
        return std::nullopt;
    if (startsWithWord(line->text, QLatin1String("text:")))
        return line->text.mid(5);
    if (isCancel(line->text))
        return std::nullopt;
    // Ok on an input question keeps the initial text; on a password question it gives an empty
    // string.
    if (buttonFromName(line->text) == Button::Ok)
        return kind == TextKind::Input ? initial : QString();
    noteMismatch(*line, kind == TextKind::Input ? QStringLiteral("input") : QStringLiteral("password"));
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::askPath(PathKind kind, const QString&, const QString&, const QString&)
{
    const auto line = cursor().next();
    if (!line)
        return std::nullopt;
    // Unlike "text:", the path is trimmed.
    if (startsWithWord(line->text, QLatin1String("path:")))
        return line->text.mid(5).trimmed();
    if (isCancel(line->text))
        return std::nullopt;
    noteMismatch(*line, kind == PathKind::OpenFile   ? QStringLiteral("open")
                        : kind == PathKind::SaveFile ? QStringLiteral("save")
                                                     : QStringLiteral("folder"));
    return std::nullopt;
}

} // namespace ksv
