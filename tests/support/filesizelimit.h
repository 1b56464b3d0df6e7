#pragma once

#include "wholefile.h"

#include <sys/resource.h>

namespace tamlo::test {

// Lowers the process's file size limit to `bytes`, as `ulimit -f` does;
// whether it could. Safe between fork and exec.
inline bool limitFileSize(rlim_t bytes)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return false;
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// While it lives, the kernel cuts writes beyond `bytes` short and then
// refuses them (EFBIG), as a full disk does with ENOSPC; the process goes on
// as the program does.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        refuseWritesPastFileSizeLimit();
        m_set = limitFileSize(bytes);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_saved{};
    bool m_set = false;
};

} // namespace tamlo::test
