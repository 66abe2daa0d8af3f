#include "replay/Replay.h"

#include <cstdint>
#include <limits>

namespace {

// The letters in the order they are written; B is the brake (Space).
struct KeyLetter {
    char letter;
    bool MovementKeys::*flag;
};
constexpr KeyLetter kKeyLetters[] = {{'W', &MovementKeys::w}, {'S', &MovementKeys::s}, {'A', &MovementKeys::a},
                                     {'D', &MovementKeys::d}, {'Q', &MovementKeys::q}, {'E', &MovementKeys::e},
                                     {'B', &MovementKeys::space}};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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

}  // namespace

std::string keyLetters(const MovementKeys& keys) {
    std::string letters;
    for (const KeyLetter& key : kKeyLetters) {
        if (keys.*(key.flag)) letters += key.letter;
    }
    return letters.empty() ? "-" : letters;
}

ReplayParse parseReplay(std::istream& in) {
    ReplayParse result;
    const auto fail = [&result](int line, std::string error) {
        result.runs.clear();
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
    if (header != kReplayHeader) {
        if (header.compare(0, 12, "vorn-replay ") == 0) {
            return fail(number, "replay version \"" + header.substr(12) + "\" is not supported (only 1)");
        }
        return fail(number, std::string("a replay starts with the line \"") + kReplayHeader + "\"");
    }
    while (std::getline(in, line)) {
        ++number;
        const std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        KeyRun run;
        if (std::string error = parseRun(content, run); !error.empty()) {
            return fail(number, error);
        }
        result.runs.push_back(run);
    }
    return result;
}

void writeReplay(std::ostream& out, const KeyRuns& runs, const std::vector<std::string>& comments) {
    out << kReplayHeader << '\n';
    for (std::string comment : comments) {
        // A line break would end the comment and start a line that must be a run.
        for (char& c : comment) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
        }
        out << "# " << comment << '\n';
    }
    for (const KeyRun& run : runs) {
        out << run.steps << ' ' << keyLetters(run.keys) << '\n';
    }
}

void KeyRecorder::add(const MovementKeys& keys) {
    ++stepCount;
    if (!recorded.empty() && recorded.back().keys == keys && recorded.back().steps < UINT32_MAX) {
        ++recorded.back().steps;
    } else {
        recorded.push_back({1, keys});
    }
}

MovementKeys KeyPlayback::next() {
    while (!finished() && runs[current].steps == 0) {
        ++current;
    }
    if (finished()) {
        return {};
    }
    const MovementKeys keys = runs[current].keys;
    if (++usedOfCurrent >= runs[current].steps) {
        ++current;
        usedOfCurrent = 0;
    }
    return keys;
}
