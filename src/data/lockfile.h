#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

// The lock file's pieces, on the system's calls alone: nothing here opens a
// file that is no plain file, follows a link or waits on anything. QLockFile
// is not used, since where it removes a lock it reads whatever stands at the
// remove-lock's name (a named pipe there keeps it waiting for ever).
namespace tamlo::lockfile {

// Who made a lock file: the five lines QLockFile writes (process id, program,
// host name, machine id, boot id), so that copies built with either read each
// other's locks.
struct Maker
{
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray machine;
    QByteArray boot;
};

QByteArray contentsForThisProcess();
// Empty when the contents name no process (an empty file, or garbage).
std::optional<Maker> makerIn(const QByteArray &contents);

// A lock file as found at one moment.
struct Sight
{
    enum Kind { Missing, NotPlain, Unreadable, Seen };
    Kind kind = Missing;
    int error = 0; // Unreadable: errno
    QByteArray contents;
    bool held = false; // some process holds it locked (flock)
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified = {};

    // The same file, unchanged since.
    bool isSameAs(const Sight &other) const;
    qint64 ageMs() const;
};
Sight look(const QString &path);

// A file this process holds locked (flock) while the object lives; released,
// it is removed (while still the one held) before it is let go, so that no
// other copy ever finds it unheld with this process named in it.
class HeldFile
{
public:
    HeldFile() = default;
    HeldFile(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    ~HeldFile() { release(); }
    HeldFile(HeldFile &&other) noexcept;
    HeldFile &operator=(HeldFile &&other) noexcept;
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;
    QString m_path;
};

// Makes the file (never takes one already there: EEXIST), holds it and writes
// `contents`. On failure nothing stays and `*error` is the system's error.
HeldFile create(const QString &path, const QByteArray &contents, int *error);

// Holds the file at `path`, made when missing: a remove-lock. A plain file
// left there by a process that ended is held as it is; Busy while another
// process holds it.
enum class Claim { Held, Busy, NotPlain, Failed };
HeldFile claim(const QString &path, const QByteArray &contents, Claim *result, int *error);

// Removes the lock at `path` only while it is still the file `seen` showed,
// with the same contents, and nobody holds it.
enum class Removal { Removed, Changed, Gone, Refused };
Removal removeIfUnchanged(const QString &path, const Sight &seen, int *error);

} // namespace tamlo::lockfile
