#include "vulkan/VulkanResults.h"

#include "Utils.h"

FrameResultAction frameResultAction(VkResult result) {
    switch (result) {
    case VK_SUCCESS:
    case VK_NOT_READY:  // a query whose result is not there yet: read again next frame
    case VK_INCOMPLETE:
    case VK_SUBOPTIMAL_KHR:  // still presents; the swapchain keeps its size for the run
        return FrameResultAction::Continue;
    case VK_TIMEOUT:  // the frame's fence: its work is still pending, nothing may be freed
    case VK_ERROR_DEVICE_LOST:
    default:
        return FrameResultAction::Fatal;
    }
}

std::string vulkanFailureMessage(const char* expression, VkResult result) {
    std::string call(expression);
    call = call.substr(0, call.find('('));
    std::string message = call + " failed: " + vornVkResultToString(result);
    if (result == VK_ERROR_DEVICE_LOST) {
        message += " (the Vulkan device was lost)";
    } else if (result == VK_TIMEOUT) {
        message += " (the GPU did not finish in time)";
    }
    return message;
}

void requireVulkanSuccess(VkResult result, const char* expression, const char* unit, int line) {
    if (result < 0) {
        vornReportFatalError(vulkanFailureMessage(expression, result), unit, line);
    }
    vornCheckVkResult(result, unit, line, true);  // the set-up's "INFO:" status line
}

VkResult handleFrameResult(VkResult result, const char* expression, const char* unit, int line) {
    if (frameResultAction(result) == FrameResultAction::Fatal) {
        vornReportFatalError(vulkanFailureMessage(expression, result), unit, line);
    }
    return result;
}
