add_library(dotsmith_warnings INTERFACE)
target_compile_options(dotsmith_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
