#include "support/wfile.h"

#include "support/err.h"
#include "support/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace fen {

namespace {

struct OutputFile {
    FILE* stream;
    int fd;
    std::string path;
    std::string subject; // what a report names: the path, or the file it stands for
    bool created;        // the open made the file: a failed one is removed
    off_t kept;          // the size an appended file had before, or -1: a failed one is cut back to it
    bool closing;        // wfile_close reads the record after the stream is gone
    int error;           // errno of the first failed write or close, or 0
};

// Never destroyed: streams still open at the exit are flushed after the
// static destructors ran.
std::vector<OutputFile*>& open_files() {
    static auto* files = new std::vector<OutputFile*>;
    return *files;
}

// After the first failure nothing more is written: the file is lost anyway,
// and later writes that succeed would hide the gap.
ssize_t write_all(void* cookie, const char* data, size_t size) {
    auto* file = static_cast<OutputFile*>(cookie);
    size_t done = 0;
    while (!file->error && done < size) {
        ssize_t written = ::write(file->fd, data + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            file->error = written < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(written);
    }
    // Less than asked sets the stream's error flag.
    return static_cast<ssize_t>(done);
}

void forget(OutputFile* file) {
    std::vector<OutputFile*>& files = open_files();
    files.erase(std::remove(files.begin(), files.end(), file), files.end());
    delete file;
}

int close_file(void* cookie) {
    auto* file = static_cast<OutputFile*>(cookie);
    int status = file->fd > STDERR_FILENO ? ::close(file->fd) : 0;
    if (status != 0 && !file->error) file->error = errno;
    if (!file->closing) forget(file);
    return status == 0 ? 0 : EOF;
}

FILE* open_stream(OutputFile* file, const char* mode) {
    cookie_io_functions_t functions{nullptr, write_all, nullptr, close_file};
    FILE* stream = fopencookie(file, mode, functions);
    if (!stream) {
        int saved = errno;
        if (file->fd > STDERR_FILENO) ::close(file->fd);
        delete file;
        errno = saved;
        return nullptr;
    }
    file->stream = stream;
    open_files().push_back(file);
    return stream;
}

OutputFile* find(FILE* stream) {
    std::vector<OutputFile*>& files = open_files();
    auto found =
        std::find_if(files.begin(), files.end(), [stream](const OutputFile* file) { return file->stream == stream; });
    return found == files.end() ? nullptr : *found;
}

void report(int severity, const char* subject, int reason) {
    errno = reason;
    err_report_errno(severity, subject);
}

struct StdoutState {
    bool reported;
};

StdoutState stdout_state;

} // namespace

FILE* wfile_open(const char* path, const char* mode) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode[0] == 'a' ? O_APPEND : O_TRUNC);
    bool created = true;
    int fd = ::open(path, flags | O_EXCL, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(path, flags, 0666);
    }
    if (fd < 0) return nullptr;
    off_t kept = -1;
    struct stat info;
    if (!created && mode[0] == 'a' && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) kept = info.st_size;
    return open_stream(new OutputFile{nullptr, fd, path, path, created, kept, false, 0}, mode[0] == 'a' ? "a" : "w");
}

FILE* wfile_open_pending(const char* path, const PendingFile& file) {
    // A descriptor of its own: the pending file's keeps the lock until the commit.
    int fd = fcntl(file.fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    return open_stream(new OutputFile{nullptr, fd, file.temp, path, false, -1, false, 0}, "w");
}

int wfile_close(FILE** stream, int severity) {
    OutputFile* file = find(*stream);
    if (!file) {
        int status = std::fclose(*stream);
        *stream = nullptr;
        return status == 0 ? 0 : -1;
    }
    file->closing = true;
    std::fflush(*stream);
    std::fclose(*stream);
    *stream = nullptr;
    int error = file->error;
    if (error) {
        report(severity, file->subject.c_str(), error);
        // Nothing half-written is left to be taken as whole, nor glued onto
        // by the next append.
        if (file->created)
            std::remove(file->path.c_str());
        else if (file->kept >= 0)
            truncate(file->path.c_str(), file->kept);
    }
    forget(file);
    return error ? -1 : 0;
}

void wfile_capture_stdout() {
    if (find(stdout)) return;
    std::fflush(stdout);
    FILE* stream = open_stream(
        new OutputFile{nullptr, STDOUT_FILENO, "standard output", "standard output", false, -1, false, 0}, "w");
    if (!stream) return;
    if (isatty(STDOUT_FILENO)) setvbuf(stream, nullptr, _IOLBF, BUFSIZ);
    stdout = stream;
}

int wfile_check_stdout() {
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!failed) return 0;
    OutputFile* file = find(stdout);
    wfile_stdout_failed(file && file->error ? file->error : errno ? errno : EIO);
    return -1;
}

void wfile_stdout_failed(int reason) {
    if (stdout_state.reported) return;
    report(SEV_ERROR, "standard output", reason);
    stdout_state.reported = true;
}

} // namespace fen
