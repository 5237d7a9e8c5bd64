# Every test runs under AddressSanitizer and UndefinedBehaviorSanitizer; an
# undefined-behaviour report stops the program like any other failure.
set(sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
add_compile_options(${sanitize_flags})
add_link_options(-fsanitize=address,undefined)
