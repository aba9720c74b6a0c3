#pragma once

#include <QString>

namespace ksv {

// What an operation of the zip engine (ZipReader, ZipWriter) reports to, and asks of, the
// component that runs it (ZipMaster): messages, progress, and whether to go on.
class ZipOperationHost
{
public:
    virtual ~ZipOperationHost() = default;

    // A message with its ZipCode (0 informational); returns the code.
    virtual int report(int code, const QString& text) = 0;
    // The files and bytes the operation is about to process.
    virtual void batchPlanned(qint64 files, qint64 bytes) = 0;
    // A file starts, with its size.
    virtual void fileStarted(const QString& name, qint64 size) = 0;
    // Bytes of the current file done since the previous call.
    virtual void fileProgress(const QString& name, qint64 bytes) = 0;
    virtual void batchEnded() = 0;
    // Called often during the work: false once the user cancelled.
    virtual bool keepGoing() = 0;
    // Whether a cancel was asked, without calling anything back (safe from libzip's callbacks).
    virtual bool cancelRequested() const = 0;
};

} // namespace ksv
