// makedb OUTPUT SCRIPT...: builds the supplied database file from SQL scripts.
#include "dbbuilder.h"

#include <iostream>

int main(int argc, char **argv)
{
    // A usage error exits with 2, so it can be told apart from a failed read or build, which exit
    // with 1.
    if (argc < 3) {
        std::cerr << "usage: makedb OUTPUT SCRIPT...\n";
        return 2;
    }
    std::vector<std::string> scripts;
    // Every script is read before buildDatabase is called, so an unreadable one leaves any
    // existing OUTPUT file untouched.
    for (int i = 2; i < argc; ++i) {
        std::string text;
        if (!tamlo::tools::readTextFile(argv[i], text)) {
            std::cerr << "makedb: cannot read " << argv[i] << "\n";
            return 1;
        }
        scripts.push_back(std::move(text));
    }
    const std::string error = tamlo::tools::buildDatabase(argv[1], scripts);
    if (!error.empty()) {
        std::cerr << "makedb: " << error << "\n";
        return 1;
    }
    return 0;
}
