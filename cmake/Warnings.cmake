# Warnings for our own targets (third-party headers are system headers and stay quiet).
function(vorn_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
endfunction()
