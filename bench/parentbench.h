#pragma once

#include <QList>

namespace tamlo::bench {

struct ParentOptions
{
    QList<int> sizes{10000, 50000}; // dogs
    int runs = 5;
    quint32 seed = 1;
};

// Generates each show, measures it in a child process of its own and prints
// the machine, a table per size and the growth between the first and the
// last size. Returns the exit code.
int runParent(const ParentOptions &options);

} // namespace tamlo::bench
