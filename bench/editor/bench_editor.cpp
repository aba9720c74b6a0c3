// Times the query editor on a large query: a query file with N entries to save (default 5,000)
// and N/10 exclusions, opened and saved
//   - by the editor's core (QueryFileEditing::load and ::save), and
//   - by the editor's window (TKsvProForm1 created on the file and shown: the settings, the
//     histories, the query-folder scan, the load into the controls and the file selection's
//     lists, the first paint; then Save, with the scheduler list, the shortcuts and the reload
//     that follow it),
// on the simulated platform in a scratch folder, offscreen. Prints one Markdown table of
// medians, with every run.
//
// usage: bench_editor [--entries N] [--repeat R]
#include "EditedQuery.h"
#include "PlatformEnvironment.h"
#include "ScriptedDialogs.h"
#include "TAddForm.h"
#include "TKsvProForm1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

using namespace ksv;

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString runs(const QList<double>& values)
{
    QStringList out;
    for (const double v : values)
        out << QString::number(v, 'f', 1);
    return out.join(QStringLiteral(", "));
}

QByteArray bigQuery(int entries)
{
    QByteArray text = "[divers]\r\narch=Large\r\ndest=C:\\Out\\\r\nlevel=6\r\nnote=5000 entries\r\n[add]\r\n";
    for (int i = 0; i < entries; ++i) {
        text += QByteArray::number(i + 1) + "=C:\\Data\\Folder" + QByteArray::number(i / 50) + "\\Project" +
                QByteArray::number(i) + (i % 3 ? "\\*.*<>11" : "\\report.txt") + "\r\n";
    }
    text += "[exc]\r\n";
    for (int i = 0; i < entries / 10; ++i)
        text += QByteArray::number(i + 1) + "=C:\\Data\\Folder" + QByteArray::number(i) + "\\*.tmp\r\n";
    text += "[RunService]\r\n1=A T J= LMMJVSD P 07:30             NN C:\\Kestrave\\Ksv\\large.ksv\r\n";
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KESTRAVE_PLATFORM", "simulated");
    QApplication app(argc, argv);
    int entries = 5000;
    int repeat = 7;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--entries"))
            entries = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            repeat = args[i + 1].toInt();
    }

    QTemporaryDir dir;
    const QString c = dir.filePath(QStringLiteral("c"));
    QDir().mkpath(c + QStringLiteral("/Kestrave/Ksv"));
    QDir().mkpath(c + QStringLiteral("/Out"));
    QDir().mkpath(dir.filePath(QStringLiteral("xdg")));
    QFile drives(dir.filePath(QStringLiteral("drives.ini")));
    if (!drives.open(QIODevice::WriteOnly))
        return 1;
    drives.write("[C]\nroot=" + QFile::encodeName(c) + "\n");
    drives.close();
    qputenv("KESTRAVE_DRIVES", QFile::encodeName(drives.fileName()));
    qputenv("KESTRAVE_HOME", QFile::encodeName(c + QStringLiteral("/Kestrave")));
    qputenv("KESTRAVE_UNATTENDED", "1");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg"))));
    PlatformEnvironment::reload();
    ScriptedDialogs::restartScript();

    const QString file = c + QStringLiteral("/Kestrave/Ksv/large.ksv");
    const QByteArray content = bigQuery(entries);
    QList<double> coreLoad, coreSave, windowOpen, windowSave;
    for (int r = 0; r < repeat; ++r) {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(content);
        out.close();

        QElapsedTimer t;
        t.start();
        const QueryLoad load = QueryFileEditing::load(file, QStringLiteral("C:\\"));
        coreLoad << t.nsecsElapsed() / 1e6;
        if (load.query.adds.size() != entries)
            return 1;
        t.start();
        if (!QueryFileEditing::save(file, load.query))
            return 1;
        coreSave << t.nsecsElapsed() / 1e6;

        t.start();
        {
            TKsvProForm1 form(QStringLiteral("C:\\Kestrave\\Ksv\\large.ksv"));
            form.show();
            QApplication::processEvents(); // shown and painted
            windowOpen << t.nsecsElapsed() / 1e6;
            if (form.addForm()->SelectedList->count() != entries)
                return 1;
            form.controls().EdArchiveName->setText(QStringLiteral("Large2"));
            t.start();
            if (!form.Bttn3DModifCmdClick())
                return 1;
            windowSave << t.nsecsElapsed() / 1e6;
        }
    }

    QTextStream o(stdout);
    o << "| Step (" << entries << " entries, " << entries / 10 << " exclusions, " << content.size() / 1024
      << " KB) | Median (ms) | Runs (ms) |\n|---|---:|---|\n";
    o << "| core: load | " << QString::number(median(coreLoad), 'f', 1) << " | " << runs(coreLoad) << " |\n";
    o << "| core: save | " << QString::number(median(coreSave), 'f', 1) << " | " << runs(coreSave) << " |\n";
    o << "| window: open on the file, shown | " << QString::number(median(windowOpen), 'f', 1) << " | "
      << runs(windowOpen) << " |\n";
    o << "| window: Save (with its reload) | " << QString::number(median(windowSave), 'f', 1) << " | "
      << runs(windowSave) << " |\n";
    return 0;
}
