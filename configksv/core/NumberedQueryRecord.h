#pragma once

#include "IniDocument.h"
#include "Query.h"

#include <QLatin1String>
#include <QList>
#include <QPair>
#include <QString>

// One numbered query as configksv edits it: every key of a numbered section with the runner's
// default, read as the file holds it (the destination keeps its case, a blank title stays blank),
// so that a save writes back only what the user changed.
namespace ksv {

struct NumberedQueryRecord
{
    QString data;                           // the data folder
    QString filter = QStringLiteral("*.*"); // the mask inside it
    QString exclu;                          // exclusion items separated by "|"
    Query options;                          // the [divers] keys, the runner's defaults

    static NumberedQueryRecord read(const IniDocument& settings, const QString& section);

    // Every key with the text it is written as (Booleans "1"/"0", integers in decimal), in the
    // order a new section lists them.
    QList<QPair<QLatin1String, QString>> keyValues() const;

    // Writes into section the keys whose text differs from before (every key when the section is
    // new); keys not listed in keyValues and every other line stay as they are.
    void write(IniDocument& settings, const QString& section, const NumberedQueryRecord& before,
               bool newSection) const;

    // The include specification as the runner builds it: the data folder with one trailing
    // backslash, then the mask.
    QString includeSpecification() const;

    bool operator==(const NumberedQueryRecord& other) const { return keyValues() == other.keyValues(); }
};

} // namespace ksv
