#pragma once

#include <QString>

namespace tamlo::test {

// A file or folder the system refuses to change, the way a user meets it:
// marked immutable (`Immutable`), or on a disk mounted read-only that holds
// what the folder held (`ReadOnlyDisk`, folders only). Needs root and a file
// system that allows it; isMade() tells whether it could be done here.
class RefusingPlace
{
public:
    enum Kind { Immutable, ReadOnlyDisk };

    RefusingPlace(Kind kind, const QString &path);
    ~RefusingPlace();
    RefusingPlace(const RefusingPlace &) = delete;
    RefusingPlace &operator=(const RefusingPlace &) = delete;
    bool isMade() const { return m_made; }

private:
    bool mountReadOnlyCopy();

    Kind m_kind;
    QString m_path;
    bool m_mounted = false;
    bool m_made = false;
};

} // namespace tamlo::test
