// The text of an error that ends the game: what the player reads in the error box, and what a bug
// report needs.
#pragma once

#include <exception>
#include <string>

// The engine's errors in full: kind, description, source, file and line (only errors made with a
// file have one: the engine's three-argument constructor leaves the kind and file unset). The GUI
// library's and the others' by their own text. Rethrows what is no std::exception.
std::string describeError(const std::exception_ptr& error);
