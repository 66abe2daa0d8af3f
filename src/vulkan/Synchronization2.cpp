/*
 * Defines the two globals that recordTransition reads to pick its barrier call.
 */
#include "vulkan/Synchronization2.h"

bool hasSynchronization2 = false;
PFN_vkCmdPipelineBarrier2KHR cmdPipelineBarrier2 = nullptr;
