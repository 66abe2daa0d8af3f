// vorn_loudness: how loud a WAV file is, and when its sounds begin.
//
//   vorn_loudness FILE rms FROM TO     the RMS of each channel over [FROM, TO) seconds, one a line
//   vorn_loudness FILE start [FLOOR]   the start of the first 10 ms louder than FLOOR (RMS; default
//                                      0.001, -60 dBFS)
//   vorn_loudness FILE onsets [RISE]   the start of every 10 ms window at least RISE times (default
//                                      4) as loud as the 100 ms before it and louder than -50 dBFS
//
// Exit status 1 when the file cannot be read, 2 on misuse.
#include "Loudness.h"

#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr double kWindow = 0.01;
constexpr double kStartFloor = 0.001;   // -60 dBFS
constexpr double kOnsetFloor = 0.00316;  // -50 dBFS

int usage() {
    std::fprintf(stderr, "usage: vorn_loudness FILE rms FROM TO | start [FLOOR] | onsets [RISE]\n");
    return 2;
}

bool number(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return usage();
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(argv[1], SFM_READ, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "vorn_loudness: cannot read \"%s\": %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    Mix mix;
    mix.channels = info.channels;
    mix.rate = info.samplerate;
    mix.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t read = sf_readf_float(file, mix.samples.data(), info.frames);
    sf_close(file);
    mix.samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));

    const std::string verb = argv[2];
    if (verb == "rms" && argc == 5) {
        double from = 0.0;
        double to = 0.0;
        if (!number(argv[3], from) || !number(argv[4], to)) {
            return usage();
        }
        for (int channel = 0; channel < mix.channels; ++channel) {
            std::printf("%.6f\n", rmsOf(mix, channel, from, to));
        }
        return 0;
    }
    if (verb == "start" && (argc == 3 || argc == 4)) {
        double floor = kStartFloor;
        if (argc == 4 && (!number(argv[3], floor) || floor <= 0.0)) {
            return usage();
        }
        std::printf("%.3f\n", firstSound(mix, kWindow, floor));
        return 0;
    }
    if (verb == "onsets" && (argc == 3 || argc == 4)) {
        double rise = 4.0;
        if (argc == 4 && (!number(argv[3], rise) || rise <= 1.0)) {
            return usage();
        }
        for (const double at : onsets(mix, kWindow, rise, kOnsetFloor)) {
            std::printf("%.3f\n", at);
        }
        return 0;
    }
    return usage();
}
