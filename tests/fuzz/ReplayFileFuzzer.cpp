// Random bytes as a replay file: reading must neither crash nor hang; a file that is accepted must
// hold only positive step counts and write back to text that reads as the same runs. The file
// reader only checks what the file is and how large, then hands its bytes to parseReplay.
#include "replay/Replay.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    const ReplayParse parsed = parseReplay(text);
    if (!parsed.ok()) {
        if (parsed.errorLine < 1 || parsed.error.empty() || !parsed.runs.empty()) {
            std::abort();
        }
        return 0;
    }
    std::ostringstream written;
    writeReplay(written, parsed.runs);
    std::istringstream again(written.str());
    const ReplayParse reread = parseReplay(again);
    if (!reread.ok() || reread.runs.size() != parsed.runs.size()) {
        std::abort();
    }
    for (size_t i = 0; i < parsed.runs.size(); ++i) {
        if (parsed.runs[i].steps == 0 || reread.runs[i].steps != parsed.runs[i].steps ||
            reread.runs[i].keys != parsed.runs[i].keys) {
            std::abort();
        }
    }
    return 0;
}
