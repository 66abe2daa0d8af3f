// Fatal-error report, result names and the Vulkan result check shared by framework and game.
#include "Utils.h"

#include <iostream>
#include <stdexcept>

// Each listed code returns a string literal, which stays valid for the whole run. A code outside
// the list comes back as its decimal number, so -12345 would give "-12345".
const char* vornVkResultToString(VkResult result) {
    switch (result) {
// The # operator turns the enumerator's name into text, so a case label and its string cannot
// drift apart. Two names with the same value would be duplicate case labels and fail to compile,
// so aliases cannot be added here.
#define VORN_RESULT_NAME(r) \
    case r:                 \
        return #r;
        VORN_RESULT_NAME(VK_SUCCESS)
        VORN_RESULT_NAME(VK_NOT_READY)
        VORN_RESULT_NAME(VK_TIMEOUT)
        VORN_RESULT_NAME(VK_EVENT_SET)
        VORN_RESULT_NAME(VK_EVENT_RESET)
        VORN_RESULT_NAME(VK_INCOMPLETE)
        VORN_RESULT_NAME(VK_ERROR_OUT_OF_HOST_MEMORY)
        VORN_RESULT_NAME(VK_ERROR_OUT_OF_DEVICE_MEMORY)
        VORN_RESULT_NAME(VK_ERROR_INITIALIZATION_FAILED)
        VORN_RESULT_NAME(VK_ERROR_DEVICE_LOST)
        VORN_RESULT_NAME(VK_ERROR_MEMORY_MAP_FAILED)
        VORN_RESULT_NAME(VK_ERROR_LAYER_NOT_PRESENT)
        VORN_RESULT_NAME(VK_ERROR_EXTENSION_NOT_PRESENT)
        VORN_RESULT_NAME(VK_ERROR_FEATURE_NOT_PRESENT)
        VORN_RESULT_NAME(VK_ERROR_INCOMPATIBLE_DRIVER)
        VORN_RESULT_NAME(VK_ERROR_TOO_MANY_OBJECTS)
        VORN_RESULT_NAME(VK_ERROR_FORMAT_NOT_SUPPORTED)
        VORN_RESULT_NAME(VK_ERROR_FRAGMENTED_POOL)
        VORN_RESULT_NAME(VK_ERROR_UNKNOWN)
        VORN_RESULT_NAME(VK_ERROR_OUT_OF_POOL_MEMORY)
        VORN_RESULT_NAME(VK_ERROR_INVALID_EXTERNAL_HANDLE)
        VORN_RESULT_NAME(VK_ERROR_FRAGMENTATION)
        VORN_RESULT_NAME(VK_ERROR_INVALID_OPAQUE_CAPTURE_ADDRESS)
        VORN_RESULT_NAME(VK_ERROR_SURFACE_LOST_KHR)
        VORN_RESULT_NAME(VK_ERROR_NATIVE_WINDOW_IN_USE_KHR)
        VORN_RESULT_NAME(VK_SUBOPTIMAL_KHR)
        VORN_RESULT_NAME(VK_ERROR_OUT_OF_DATE_KHR)
        VORN_RESULT_NAME(VK_ERROR_INCOMPATIBLE_DISPLAY_KHR)
        VORN_RESULT_NAME(VK_ERROR_VALIDATION_FAILED_EXT)
        VORN_RESULT_NAME(VK_ERROR_INVALID_SHADER_NV)
        VORN_RESULT_NAME(VK_ERROR_INVALID_DRM_FORMAT_MODIFIER_PLANE_LAYOUT_EXT)
        VORN_RESULT_NAME(VK_ERROR_NOT_PERMITTED_EXT)
        VORN_RESULT_NAME(VK_ERROR_FULL_SCREEN_EXCLUSIVE_MODE_LOST_EXT)
        VORN_RESULT_NAME(VK_THREAD_IDLE_KHR)
        VORN_RESULT_NAME(VK_THREAD_DONE_KHR)
        VORN_RESULT_NAME(VK_OPERATION_DEFERRED_KHR)
        VORN_RESULT_NAME(VK_OPERATION_NOT_DEFERRED_KHR)
        VORN_RESULT_NAME(VK_PIPELINE_COMPILE_REQUIRED_EXT)
#undef VORN_RESULT_NAME
        default:
            break;
    }
    // Callers only hold on to the text until the next unknown value is converted.
    static std::string unknownResultText;
    // The string is static because the returned pointer must outlive the call; the buffer of a
    // local string would be gone on return.
    unknownResultText = std::to_string(static_cast<int>(result));
    return unknownResultText.c_str();
}

// Never returns normally. Guards and argument checks rely on the throw: the code after them runs
// only when the check has passed. The exception carries the message alone; unit and line appear
// only in the printed line.
void vornReportFatalError(const std::string& message, const std::string& unit, int line) {
    // std::endl flushes, so the report is out even if nobody catches the exception and the process
    // ends.
    std::cout << "ERROR: " << message << " (in " << unit << " at line #" << line << ")" << std::endl;
    // GLFW stays up: the unwinding teardown still destroys the swapchain, the surface and the
    // window through it, and the window's owner ends GLFW last.
    throw std::runtime_error(message);
}

void vornCheckVkResult(VkResult result, const char* unit, int line, bool verbose) {
    // Vulkan errors are negative, while zero and positive codes are statuses: VK_ERROR_DEVICE_LOST
    // (-4) is printed as an error, VK_TIMEOUT (2) only when verbose is set. Neither branch throws,
    // so the caller carries on after a failed operation.
    if (result < 0) {
        std::cout << "ERROR: Vulkan operation was not successful with error code " << vornVkResultToString(result)
                  << " (in " << unit << " at line #" << line << ")" << std::endl;
    } else if (verbose) {
        std::cout << "INFO:  Vulkan operation returned status code: " << vornVkResultToString(result) << " (in "
                  << unit << " at line #" << line << ")\n";
    }
}
