/*
 * Turns the command line into an Options value, or into one error message and no value. The loop
 * reads each argument and checks its value on its own, and a repeated option overwrites the
 * earlier one. Rules that involve several options wait until the loop is done, so the order of the
 * arguments makes no difference to them.
 */
#include "play/Options.h"

#include <charconv>
#include <cmath>

namespace play {
namespace {
// The whole text must be the number: "12x" fails because parsing stops before the end, "+12" and "
// 12" fail because from_chars takes neither a plus sign nor leading space, and a value too large
// for T fails through `ec`.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

const char* Usage() {
    return "usage: sortline [--headless] [--frames N | --seconds S | --scenario FILE] [--seed N] [--data-dir DIR]\n"
           "                [--fps N] [--screenshot FILE --frames N] [--frame-timing]\n"
           "  --headless     run without a window\n"
           "  --frames N     stop after N frames\n"
           "  --seconds S    stop after S seconds of play\n"
           "  --data-dir DIR keep saves and settings in DIR (else $SORTLINE_DATA_DIR or ~/.local/share/Sortline)\n"
           "  --fps N        frames per second of the headless clock (default 60)\n"
           "  --scenario FILE play the scenario in FILE (in a fresh data folder unless --data-dir)\n"
           "  --seed N       seed every random draw with N\n"
           "  --screenshot FILE  write a PNG of the window after --frames N frames, then stop\n"
           "  --frame-timing the window prints, at the end, its frames' time by phase: ours and the GL driver's\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--seed -5" reads -5, and moves `i`
        // past it so the loop does not see it again. At the end of the list it sets the error and
        // returns null, which callers pass on as no result.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frame-timing") {
            o.frameTiming = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument next to --help still gives an error.
            o.help = true;
        } else if (a == "--frames") {
            const std::string* v = value("a frame count");
            long n = 0;
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, n) || n < 0) {
                error = "--frames needs a whole number of 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            const std::string* v = value("a number of seconds");
            double s = 0;
            if (!v) return std::nullopt;
            // from_chars accepts "inf" and "nan" for a double, hence the isfinite test.
            if (!ParseNumber(*v, s) || !std::isfinite(s) || s < 0) {
                error = "--seconds needs a number of 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--fps") {
            const std::string* v = value("a frame rate");
            double f = 0;
            if (!v) return std::nullopt;
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused as well.
            if (!ParseNumber(*v, f) || !(f >= 1 && f <= 1000)) {
                error = "--fps needs a number from 1 to 1000, not '" + *v + "'";
                return std::nullopt;
            }
            o.frameRate = f;
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--scenario") {
            const std::string* v = value("a scenario file");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--scenario needs a file";
                return std::nullopt;
            }
            o.scenario = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a PNG file");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--screenshot needs a file";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a whole number");
            int n = 0;
            if (!v) return std::nullopt;
            // Negative seeds are fine, but the number has to fit an int.
            if (!ParseNumber(*v, n)) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.seed = n;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    // The count is only dereferenced once it is known to be there. "--screenshot a.png --frames 0"
    // is refused, since there would be no frame to take.
    if (!o.screenshot.empty() && (o.headless || !o.frames || *o.frames < 1)) {
        error = o.headless ? "--screenshot needs the window; leave out --headless"
                           : "--screenshot needs --frames N (1 or more): the frame to take";
        return std::nullopt;
    }
    // With a screenshot, a scenario is watched up to that frame.
    if (!o.scenario.empty() && (o.seconds || (o.frames && o.screenshot.empty()))) {
        // "--scenario f --frames 100" ends here, but adding --screenshot makes it valid; --seconds
        // is refused with a scenario either way.
        error = "a scenario runs to its last step; --frames and --seconds do not apply to it";
        return std::nullopt;
    }
    return o;
}

}  // namespace play
