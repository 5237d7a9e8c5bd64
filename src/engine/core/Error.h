#pragma once
#include <stdexcept>
#include <string>

namespace dotsmith {

// An error the user should read: its text is shown as it stands (message box,
// or one line on stderr in the CLI).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace dotsmith
