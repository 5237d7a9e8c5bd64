namespace dotsmith {}
