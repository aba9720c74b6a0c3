#include "ZipMaster.h"

#include "ZipCopy.h"
#include "ZipLog.h"
#include "ZipPaths.h"
#include "ZipReader.h"
#include "ZipWriter.h"

#include "Dialogs.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ksv {

struct ZipMaster::BusyScope
{
    explicit BusyScope(ZipMaster& zip) : m_zip(zip)
    {
        m_zip.m_busy = true;
        m_zip.m_cancel = false;
        m_zip.m_successCount = 0;
        m_zip.m_errorCode = 0;
        m_zip.m_errorMessage.clear();
    }
    ~BusyScope() { m_zip.m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ZipMaster& m_zip;
};

ZipMaster::ZipMaster(QObject* parent) : QObject(parent), m_storeSuffixes(defaultStoreSuffixes()) {}

ZipMaster::~ZipMaster() = default;

QStringList ZipMaster::defaultStoreSuffixes()
{
    return {QStringLiteral("gif"), QStringLiteral("png"), QStringLiteral("z"),   QStringLiteral("zip"),
            QStringLiteral("zoo"), QStringLiteral("arc"), QStringLiteral("lzh"), QStringLiteral("arj"),
            QStringLiteral("taz"), QStringLiteral("tgz"), QStringLiteral("lha")};
}

void ZipMaster::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    refreshContents();
}

void ZipMaster::setAddCompLevel(int level)
{
    m_level = std::clamp(level, 0, 9);
}

bool ZipMaster::setSFXIconFile(const QString& path)
{
    QFile file(ZipPaths::toNative(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_sfx.icon = file.readAll();
    return true;
}

QString ZipMaster::nativeArchive() const
{
    return ZipPaths::toNative(m_fileName);
}

int ZipMaster::report(int code, const QString& text)
{
    if (code != 0) {
        m_errorCode = code;
        m_errorMessage = text;
    }
    emit OnMessage(code, text);
    return code;
}

bool ZipMaster::keepGoing()
{
    if (m_idle)
        m_idle();
    return !m_cancel;
}

bool ZipMaster::cancelRequested() const
{
    return m_cancel;
}

void ZipMaster::batchPlanned(qint64 files, qint64 bytes)
{
    emit OnProgress(TotalFiles2Process, QString(), files);
    emit OnProgress(TotalSize2Process, QString(), bytes);
}

void ZipMaster::fileStarted(const QString& name, qint64 size)
{
    emit OnProgress(NewFile, name, size);
}

void ZipMaster::fileProgress(const QString& name, qint64 bytes)
{
    emit OnProgress(ProgressUpdate, name, bytes);
}

void ZipMaster::batchEnded()
{
    emit OnProgress(EndOfBatch, QString(), 0);
}

void ZipMaster::refreshContents()
{
    ZipReader::Contents contents = ZipReader::readContents(nativeArchive());
    m_contents = std::move(contents.entries);
    m_comment = std::move(contents.comment);
}

// -------------------------------------------------------------------------------- Operations

int ZipMaster::finished(const char* operation, int result)
{
    qCDebug(lcZip) << operation << m_fileName << "returned" << result << "-" << m_successCount << "entries";
    return result;
}

int ZipMaster::Add()
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    ZipWriter::AddRequest request;
    request.archive = nativeArchive();
    request.displayName = m_fileName;
    request.specifications = m_specs;
    request.exclusions = m_exclusions;
    request.storeSuffixes = m_storeSuffixes;
    request.level = m_level;
    request.dirNames = m_addOptions & AddDirNames;
    request.recurse = m_addOptions & AddRecurseDirs;
    request.hidden = m_addOptions & AddHiddenFiles;
    request.update = m_addOptions & AddUpdate;
    if (m_addOptions & AddEncrypt)
        request.password = m_password;
    ZipWriter writer(*this);
    const int result = writer.add(request);
    m_successCount = writer.successCount();
    refreshContents();
    return finished("Add", result);
}

int ZipMaster::Extract()
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    return finished("Extract", extractEntries(m_extrOptions & ExtrTest));
}

int ZipMaster::Test()
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    return finished("Test", extractEntries(true));
}

int ZipMaster::extractEntries(bool testOnly)
{
    ZipReader::Request request;
    request.archive = nativeArchive();
    request.displayName = m_fileName;
    request.baseFolder = m_extrBaseDir;
    request.specifications = m_specs;
    request.exactNames = m_extrOptions & ExtrExactNames;
    request.dirNames = m_extrOptions & ExtrDirNames;
    request.overwrite = m_extrOptions & ExtrOverWrite;
    request.password = m_password;
    ZipReader reader(*this, request);
    const int result = reader.extract(testOnly);
    m_successCount = reader.successCount();
    return result;
}

int ZipMaster::Delete()
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    ZipWriter writer(*this);
    const int result = writer.remove(nativeArchive(), m_fileName, m_specs, m_extrOptions & ExtrExactNames);
    m_successCount = writer.successCount();
    refreshContents();
    return finished("Delete", result);
}

int ZipMaster::setZipComment(const QString& comment)
{
    const QString archive = nativeArchive();
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    if (archive.isEmpty() || !QFileInfo(archive).isFile()) {
        m_comment = comment;
        return 0;
    }
    refreshContents();
    if (m_comment == comment)
        return 0;
    int result = 0;
    {
        BusyScope busy(*this);
        result = ZipWriter(*this).setComment(archive, m_fileName, comment);
    }
    refreshContents();
    return finished("setZipComment", result);
}

// -------------------------------------------------------------------------------- Conversions

int ZipMaster::ConvertSFX()
{
    return convert(
        QStringLiteral("zip"), QStringLiteral("exe"), [this](const QString& source, const QString& target) {
            QString stub = ZipPaths::toNative(m_sfxPath);
            if (!QFileInfo(stub).isAbsolute() || !QFileInfo(stub).isFile())
                stub = ProgramFolder::findAsset(QFileInfo(m_sfxPath).fileName());
            if (stub.isEmpty())
                return Status(ZipCode::StubMissing, ZipTexts::stubMissing(QFileInfo(m_sfxPath).fileName()));
            return SfxFormat::makeSelfExtracting(source, stub, m_sfx, target);
        });
}

int ZipMaster::ConvertZIP()
{
    return convert(
        QStringLiteral("exe"), QStringLiteral("zip"),
        [](const QString& source, const QString& target) { return SfxFormat::makeZip(source, target); });
}

// Both conversions: the source is written anew under the target suffix, and removed only when
// the writing succeeded.
int ZipMaster::convert(const QString& sourceSuffix, const QString& targetSuffix,
                       const std::function<Status(const QString&, const QString&)>& write)
{
    if (m_busy)
        return ZipCode::Busy; // refused quietly: the running operation keeps its state
    BusyScope busy(*this);
    const QString archive = nativeArchive();
    if (archive.isEmpty())
        return report(ZipCode::NoArchiveName, ZipTexts::noArchiveName());
    const QFileInfo info(archive);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.');
    QString target = base + targetSuffix;
    // The archive named is the source, unless it names the result: then its twin is. A
    // self-extracting program named as the result of ConvertSFX, without a twin, is made again
    // in place with the current settings.
    QString source = archive;
    if (info.suffix().compare(targetSuffix, Qt::CaseInsensitive) == 0) {
        source = base + sourceSuffix;
        if (!QFileInfo(source).isFile() && targetSuffix == QLatin1String("exe") && info.isFile() &&
            ZipWriter::isSelfExtracting(archive))
            source = target = info.absoluteFilePath();
    }
    const bool inPlace = source == target;
    if (!QFileInfo(source).isFile())
        return report(ZipCode::BadArchive,
                      ZipTexts::badArchive(ZipPaths::toDisplay(source), QStringLiteral("file not found")));
    if (!inPlace && !m_convertReplaces && QFileInfo::exists(target))
        return report(ZipCode::TargetExists, ZipTexts::targetExists(ZipPaths::toDisplay(target)));
    const Status status = write(source, target);
    if (!status) {
        qCDebug(lcZip) << "conversion of" << source << "failed:" << status.code() << status.message();
        return report(status.code(), status.message());
    }
    if (!inPlace)
        QFile::remove(source);
    m_successCount = 1;
    qCDebug(lcZip) << "converted" << source << "to" << target;
    return 0;
}

// --------------------------------------------------------------------------------------- Copy

CopyResult ZipMaster::CopyFile(const QString& source, const QString& target)
{
    if (m_busy)
        return CopyResult::General;
    BusyScope busy(*this);
    return ZipCopy::copy(source, target, [this] { return keepGoing(); });
}

// ----------------------------------------------------------------------------------- Password

QString ZipMaster::GetAddPassword()
{
    const auto first = dialogs().password(ZipTexts::passwordCaption(), ZipTexts::passwordPrompt());
    if (!first || first->isEmpty())
        return {};
    const auto second = dialogs().password(ZipTexts::passwordCaption(), ZipTexts::passwordConfirmPrompt());
    if (!second || *second != *first) {
        dialogs().message(MessageKind::Information, ZipTexts::passwordsDiffer());
        return {};
    }
    setPassword(*first);
    return m_password;
}

} // namespace ksv
