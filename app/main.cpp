// sortline: parses the command line and hands over to the headless runner.
#include <cstdio>
#include <string>
#include <vector>

#include "play/HeadlessRunner.h"
#include "play/Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = play::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "sortline: %s\n%s", error.c_str(), play::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(play::Usage(), stdout);
        return 0;
    }
    return play::RunHeadless(*options);
}
