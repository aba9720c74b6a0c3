#pragma once

#include <zip.h>

#include <memory>

// Owners of libzip's objects, so that no path out of a function forgets one.
namespace ksv {

struct ZipArchiveDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct ZipSourceFree
{
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// An open archive; discarded (every change dropped) unless committed with commitArchive().
using ZipArchivePtr = std::unique_ptr<zip_t, ZipArchiveDiscard>;
// An entry opened for reading.
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;
// A source not yet handed to libzip: an archive or an entry that takes it takes its ownership
// (release() it then).
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

// Writes the archive's changes and closes it. On success the archive is gone; on failure it
// stays open (and owned) so that its error can be read before it is discarded.
inline bool commitArchive(ZipArchivePtr& archive)
{
    if (zip_close(archive.get()) != 0)
        return false;
    archive.release(); // closed and freed by libzip
    return true;
}

// A libzip error record, set up and finished with its owner.
class ZipError
{
public:
    ZipError() { zip_error_init(&m_error); }
    explicit ZipError(int code) { zip_error_init_with_code(&m_error, code); }
    ~ZipError() { zip_error_fini(&m_error); }
    ZipError(const ZipError&) = delete;
    ZipError& operator=(const ZipError&) = delete;

    zip_error_t* get() { return &m_error; }
    int code() { return zip_error_code_zip(&m_error); }
    const char* text() { return zip_error_strerror(&m_error); }

private:
    zip_error_t m_error;
};

} // namespace ksv
