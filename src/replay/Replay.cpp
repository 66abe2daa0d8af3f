/*
 * Reads and writes flights as text, and records and plays back their keys step by step.
 * parseReplay takes the header, then for version 2 the course line, then the runs, and hands each
 * line to a small parser that returns an empty string or the problem; the first problem ends the
 * reading. One letter table serves both reading and writing, so the two agree on the keys.
 * KeyRecorder builds the runs that the writers print, and KeyPlayback turns runs back into one set
 * of keys for each step.
 */
#include "replay/Replay.h"

#include <cstdint>
#include <limits>

namespace {

// The letters in the order they are written; B is the brake (Space).
struct KeyLetter {
    char letter;
    // Pointer to the key's flag in MovementKeys, so the loops below can test or set a key without
    // a branch for each letter.
    bool MovementKeys::*flag;
};
constexpr KeyLetter kKeyLetters[] = {{'W', &MovementKeys::w}, {'S', &MovementKeys::s}, {'A', &MovementKeys::a},
                                     {'D', &MovementKeys::d}, {'Q', &MovementKeys::q}, {'E', &MovementKeys::e},
                                     {'B', &MovementKeys::space}};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Drops blanks at both ends, and carriage returns at the end, so a file with CRLF line ends reads
// the same. A line of blanks gives an empty string.
std::string trimmed(const std::string& line) {
    size_t begin = 0;
    size_t end = line.size();
    while (begin < end && isBlank(line[begin])) ++begin;
    while (end > begin && (isBlank(line[end - 1]) || line[end - 1] == '\r')) --end;
    return line.substr(begin, end - begin);
}

/// A positive decimal step count that fits 32 bits; an empty string on success, else the problem.
std::string parseCount(const std::string& text, uint32_t& count) {
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return "the step count \"" + text + "\" is not a positive decimal number";
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit: value is then at most 4294967295 before the next
        // multiplication, so 64 bits cannot overflow however long the text. For "4294967296" the
        // last digit makes 429496729 * 10 + 6, one too many, and it is refused.
        if (value > std::numeric_limits<uint32_t>::max()) {
            return "the step count \"" + text + "\" is too large (at most 4294967295)";
        }
    }
    if (value == 0) {
        return "the step count must be at least 1";
    }
    count = static_cast<uint32_t>(value);
    return "";
}

// Expects `keys` with none held, as a flag already set is taken for a repeated letter: "WBW" fails
// at its third letter. A dash means no keys only when it stands alone; in "W-" it is an unknown
// letter.
std::string parseKeys(const std::string& text, MovementKeys& keys) {
    if (text == "-") {
        return "";
    }
    for (char c : text) {
        const KeyLetter* match = nullptr;
        for (const KeyLetter& key : kKeyLetters) {
            if (key.letter == c) match = &key;
        }
        if (match == nullptr) {
            return std::string("unknown key letter '") + c + "' (the keys are W S A D Q E B, or - for none)";
        }
        if (keys.*(match->flag)) {
            return std::string("the key letter '") + c + "' appears twice";
        }
        keys.*(match->flag) = true;
    }
    return "";
}

/// The line's blank-separated words.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        while (at < line.size() && isBlank(line[at])) ++at;
        size_t end = at;
        while (end < line.size() && !isBlank(line[end])) ++end;
        // Blanks at the end of the line leave an empty stretch here, which is no word.
        if (end > at) {
            words.push_back(line.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

/// The words from `first` on, one space apart.
std::string joinedFrom(const std::vector<std::string>& words, size_t first) {
    std::string text;
    for (size_t i = first; i < words.size(); ++i) {
        text += (i > first ? " " : "") + words[i];
    }
    return text;
}

/// A line of the file as an error quotes it: a long one cut short.
std::string quoted(const std::string& text) {
    constexpr size_t kLongest = 40;
    return "\"" + (text.size() > kLongest ? text.substr(0, kLongest) + "..." : text) + "\"";
}

const char* const kCourseForms = "\"course N\" (1 to 9999) or \"course daily YYYY-MM-DD\"";

// The whole first word must match, so "course7" is not a course line and is read as a run, where
// its count fails.
bool namesACourse(const std::vector<std::string>& words) { return !words.empty() && words[0] == "course"; }

/// One `course ...` line, split into its words; an empty string on success, else the problem.
std::string parseCourse(const std::vector<std::string>& words, CourseChoice& course) {
    // The caller has checked that words[0] is "course". Each size check comes before the index it
    // guards, and `course` is assigned only when the whole line fits.
    if (words.size() < 2) {
        return std::string("the course line names no course: ") + kCourseForms;
    }
    if (words[1] == "daily") {
        if (words.size() < 3) {
            return "the course of a day needs its date: \"course daily YYYY-MM-DD\"";
        }
        if (words.size() > 3) {
            return "unexpected text after the date: " + quoted(joinedFrom(words, 3));
        }
        CalendarDate date;
        if (std::string problem = readCalendarDate(words[2], date); !problem.empty()) {
            return problem;
        }
        course = dailyCourse(date);
        return "";
    }
    if (words.size() > 2) {
        return "unexpected text after the course: " + quoted(joinedFrom(words, 2));
    }
    uint32_t number = 0;
    if (std::string problem = readCourseNumber(words[1], number); !problem.empty()) {
        return problem;
    }
    // Without a day, courseLine writes the number form back.
    course = CourseChoice{number, std::nullopt};
    return "";
}

/// One `<count> <keys>` line, already trimmed; an empty string on success, else the problem.
std::string parseRun(const std::string& line, KeyRun& run) {
    size_t split = 0;
    while (split < line.size() && !isBlank(line[split])) ++split;
    size_t keysBegin = split;
    while (keysBegin < line.size() && isBlank(line[keysBegin])) ++keysBegin;
    size_t keysEnd = keysBegin;
    while (keysEnd < line.size() && !isBlank(line[keysEnd])) ++keysEnd;

    if (std::string error = parseCount(line.substr(0, split), run.steps); !error.empty()) {
        return error;
    }
    if (keysBegin == line.size()) {
        return "the keys are missing after the step count (- for none)";
    }
    if (keysEnd != line.size()) {
        return "unexpected text after the keys: \"" + trimmed(line.substr(keysEnd)) + "\"";
    }
    return parseKeys(line.substr(keysBegin, keysEnd - keysBegin), run.keys);
}

void writeCommentsAndRuns(std::ostream& out, const KeyRuns& runs, const std::vector<std::string>& comments) {
    // A copy of each comment, since its characters are changed below.
    for (std::string comment : comments) {
        // A line break would end the comment and start a line that must be a run.
        for (char& c : comment) {
            // The cast matters where char is signed: bytes of UTF-8 letters would be negative
            // there, fall below 0x20 and be blanked.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
        }
        out << "# " << comment << '\n';
    }
    for (const KeyRun& run : runs) {
        out << run.steps << ' ' << keyLetters(run.keys) << '\n';
    }
}

}  // namespace

// Follows the table's order, not the order typed: a run read as "BW" is written as "WB".
std::string keyLetters(const MovementKeys& keys) {
    std::string letters;
    for (const KeyLetter& key : kKeyLetters) {
        if (keys.*(key.flag)) letters += key.letter;
    }
    return letters.empty() ? "-" : letters;
}

ReplayParse parseReplay(std::istream& in) {
    ReplayParse result;
    // Clears what was read so far, so a failed parse never hands out half a flight, and returns a
    // copy of the result.
    const auto fail = [&result](int line, std::string error) {
        result.runs.clear();
        result.course = CourseChoice{};
        result.errorLine = line;
        result.error = std::move(error);
        return result;
    };

    std::string line;
    int number = 1;
    if (!std::getline(in, line)) {
        return fail(number, std::string("the file is empty; a replay starts with the line \"") + kReplayHeader + "\"");
    }
    // Editors on some systems begin a text file with a byte order mark.
    if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        line.erase(0, 3);
    }
    const std::string header = trimmed(line);
    if (header != kReplayHeader && header != kCourseReplayHeader) {
        // 12 is the length of "vorn-replay " with its space, so "vorn-replay 3" reports version
        // "3". The bare word, trimmed of its space, gets the general message below.
        if (header.compare(0, 12, "vorn-replay ") == 0) {
            return fail(number, "replay version \"" + header.substr(12) + "\" is not supported (only 1 and 2)");
        }
        return fail(number, std::string("a replay starts with the line \"") + kReplayHeader + "\" or \"" +
                                kCourseReplayHeader + "\"");
    }
    const bool namesItsCourse = header == kCourseReplayHeader;
    // Version 1 counts as having its course already: it needs no course line and keeps the default
    // one.
    bool courseRead = !namesItsCourse;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so an error gives the line as an
        // editor numbers it.
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        const std::vector<std::string> words = wordsOf(content);
        if (!courseRead) {
            if (!namesACourse(words)) {
                return fail(number, std::string("a version-2 replay names its course before its runs: ") +
                                        kCourseForms + ", not " + quoted(content));
            }
            if (std::string error = parseCourse(words, result.course); !error.empty()) {
                return fail(number, error);
            }
            courseRead = true;
            continue;
        }
        // Reached once the course is settled, so a course line is wrong here in both versions, for
        // different reasons.
        if (namesACourse(words)) {
            return fail(number, namesItsCourse ? "the course is named once, before the runs"
                                               : std::string("a course line needs version 2: the first line \"") +
                                                     kCourseReplayHeader + "\"");
        }
        // New for each line, as parseKeys needs flags that start unset.
        KeyRun run;
        if (std::string error = parseRun(content, run); !error.empty()) {
            return fail(number, error);
        }
        result.runs.push_back(run);
    }
    if (!courseRead) {
        // No single line after the header is at fault, so the error points at the header that
        // asked for a course.
        return fail(1, std::string("a version-2 replay names its course on a line after this one (") + kCourseForms +
                           "), but the file ends first");
    }
    return result;
}

void writeReplay(std::ostream& out, const KeyRuns& runs, const std::vector<std::string>& comments) {
    out << kReplayHeader << '\n';
    writeCommentsAndRuns(out, runs, comments);
}

std::string courseLine(const CourseChoice& course) {
    if (course.day) {
        return "course daily " + formatCalendarDate(*course.day);
    }
    return "course " + std::to_string(course.number);
}

void writeCourseReplay(std::ostream& out, const CourseChoice& course, const KeyRuns& runs,
                       const std::vector<std::string>& comments) {
    // The course line goes before the comments and runs; parseReplay refuses a run that comes
    // ahead of it.
    out << kCourseReplayHeader << '\n' << courseLine(course) << '\n';
    writeCommentsAndRuns(out, runs, comments);
}

void KeyRecorder::add(const MovementKeys& keys) {
    ++stepCount;
    // A full run is not extended but followed by another with the same keys, so the count never
    // wraps to 0 and still fits what parseCount accepts.
    if (!recorded.empty() && recorded.back().keys == keys && recorded.back().steps < UINT32_MAX) {
        ++recorded.back().steps;
    } else {
        recorded.push_back({1, keys});
    }
}

MovementKeys KeyPlayback::next() {
    // Runs of zero steps are passed over first; otherwise the count below would hand out one step
    // of their keys.
    while (!finished() && runs[current].steps == 0) {
        ++current;
    }
    if (finished()) {
        return {};
    }
    const MovementKeys keys = runs[current].keys;
    // Moves on as the run's last step is handed out: with 2 steps of W, the second call makes the
    // count 2 and the next call starts the following run. So finished() is already true after the
    // final step.
    if (++usedOfCurrent >= runs[current].steps) {
        ++current;
        usedOfCurrent = 0;
    }
    return keys;
}
