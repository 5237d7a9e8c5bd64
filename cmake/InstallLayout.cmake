# Where things go when installed, and who the package says it comes from.
include(GNUInstallDirs)

set(DOTSMITH_HOMEPAGE "https://example.org/dotsmith" CACHE STRING
    "The project's web page, named by the package and the AppStream metainfo")
set(DOTSMITH_APP_ID "org.example.dotsmith" CACHE STRING
    "The AppStream component id, the project's domain reversed")
set(DOTSMITH_MAINTAINER "Dotsmith developers <dotsmith@example.org>" CACHE STRING
    "The Debian package's maintainer")

# __FILE__ in assertions would otherwise carry the checkout's absolute path
# into the installed binaries.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
