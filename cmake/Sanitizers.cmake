# AddressSanitizer and UndefinedBehaviorSanitizer for every native target.
# A sanitizer report aborts the test that caused it, so CI fails on it.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
