// Random bytes as a replay file: reading must neither crash nor hang; a file that is accepted must
// hold only positive step counts and a course from 1 to 9999, and write back to text that reads as
// the same course and runs (in version 2; in version 1 too for course 1). The file reader only
// checks what the file is and how large, then hands its bytes to parseReplay.
#include "replay/Replay.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void expectSame(const ReplayParse& parsed, const std::string& written, bool courseKept) {
    std::istringstream again(written);
    const ReplayParse reread = parseReplay(again);
    if (!reread.ok() || reread.runs.size() != parsed.runs.size() || (courseKept && reread.course != parsed.course)) {
        std::abort();
    }
    for (size_t i = 0; i < parsed.runs.size(); ++i) {
        if (parsed.runs[i].steps == 0 || reread.runs[i].steps != parsed.runs[i].steps ||
            reread.runs[i].keys != parsed.runs[i].keys) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    const ReplayParse parsed = parseReplay(text);
    if (!parsed.ok()) {
        if (parsed.errorLine < 1 || parsed.error.empty() || !parsed.runs.empty() || parsed.course != CourseChoice{}) {
            std::abort();
        }
        return 0;
    }
    const CourseChoice& course = parsed.course;
    if (course.number < kFirstCourse || course.number > kLastCourse ||
        (course.day && dailyCourseNumber(*course.day) != course.number)) {
        std::abort();
    }
    std::ostringstream second;
    writeCourseReplay(second, course, parsed.runs, {"a comment\nwith a line break"});
    expectSame(parsed, second.str(), true);
    std::ostringstream first;
    writeReplay(first, parsed.runs);
    expectSame(parsed, first.str(), false);
    return 0;
}
