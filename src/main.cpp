// VORN: fly a ship down a station corridor past spinning containers.
#include "core/Engine.h"
#include "core/Level.h"

#include <exception>
#include <iostream>

int main(int, char**) {
    try {
        Engine& engine = Engine::instance();
        layOutLevel(engine);
        engine.run();
    } catch (const std::exception& error) {
        // The failing step has already printed its own error line; this names the cause once more
        // on the error stream and turns the failure into an exit status instead of an abort.
        std::cerr << "VORN_VK_Solution: stopped after a fatal error: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
